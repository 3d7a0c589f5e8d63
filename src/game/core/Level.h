// A record of the level table: the room layouts a type of level is built from and the words
// its names are made of. Plain data, read-only once loaded.
#pragma once

#include "engine/core/EnumNames.h"
#include "game/level/Room.h"

#include <cstdint>
#include <string>
#include <vector>

struct Level {
    enum class LevelType : int32_t { Simple, Reinforced, Spikes, Vertical, Tutorial };
    enum class NameType : int32_t { NoCustom, IncludesCustom, OnlyCustom };

    // 2 to 5 layouts; the first is never drawn. Handed out by reference as a level's short list.
    std::vector<Room::RoomType> AssociatedRoomTypeList;
    NameType UseCustomName = NameType::NoCustom;
    std::vector<std::string> NamePartOne; // first words of generated names
    std::vector<std::string> NamePartTwo; // second words of generated names
    std::vector<std::string> CustomName;  // whole names
};

DEEPSHOT_ENUM_NAMES(Level::LevelType, {Level::LevelType::Simple, "Simple"},
                    {Level::LevelType::Reinforced, "Reinforced"},
                    {Level::LevelType::Spikes, "Spikes"}, {Level::LevelType::Vertical, "Vertical"},
                    {Level::LevelType::Tutorial, "Tutorial"});
DEEPSHOT_ENUM_NAMES(Level::NameType, {Level::NameType::NoCustom, "NoCustom"},
                    {Level::NameType::IncludesCustom, "IncludesCustom"},
                    {Level::NameType::OnlyCustom, "OnlyCustom"});
