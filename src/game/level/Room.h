// Room layout kinds, the key of the room layout table.
// Only the enumeration lives here yet; the Room component is completed with the shaft.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

class Room {
public:
    enum class RoomType : int32_t {
        Empty,              // places nothing; needs no layout
        RandomByDifficulty, // stands for a layout drawn from the current level when set up
        TwoShelves,
        ThreeShelves,
        FourLedges,
        MiddleLedge,
        MiddleBurger,
        Hourglass,
        Donut,
        Diagonal,
        MostlyEmpty,
        LowCeiling,
        Whirl,
    };
};

DEEPSHOT_ENUM_NAMES(Room::RoomType, {Room::RoomType::Empty, "Empty"},
                    {Room::RoomType::RandomByDifficulty, "RandomByDifficulty"},
                    {Room::RoomType::TwoShelves, "TwoShelves"},
                    {Room::RoomType::ThreeShelves, "ThreeShelves"},
                    {Room::RoomType::FourLedges, "FourLedges"},
                    {Room::RoomType::MiddleLedge, "MiddleLedge"},
                    {Room::RoomType::MiddleBurger, "MiddleBurger"},
                    {Room::RoomType::Hourglass, "Hourglass"}, {Room::RoomType::Donut, "Donut"},
                    {Room::RoomType::Diagonal, "Diagonal"},
                    {Room::RoomType::MostlyEmpty, "MostlyEmpty"},
                    {Room::RoomType::LowCeiling, "LowCeiling"}, {Room::RoomType::Whirl, "Whirl"});
