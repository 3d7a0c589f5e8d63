// One room of the shaft: the layout kinds (the key of the room layout table) and the component
// that lays a room out from the table with pooled ledges, floating platforms, coins and bats.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class Enemy;
class RoomPlatform;

class Room : public engine::Component {
    DEEPSHOT_REFLECT(Room);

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

    Room();
    Room(const Room& other);
    ~Room() override;

    // Makes room for the largest layout of the table, so that laying out during play grows no
    // list.
    void Awake() override;

    // Returns what the room holds to its pools, then lays out roomType (RandomByDifficulty
    // draws from the current level), mirrored left to right half of the time.
    void Setup(RoomType roomType);
    // Forgets the placed objects once the pools have taken them back. Killed bats and picked-up
    // coins are inactive, which the pools' take-back skips, so those still under the room are
    // returned here instead of being lost to their pools.
    void Clear();
    // The layout in use; never RandomByDifficulty.
    RoomType CurrentRoomType() const { return _currentRoomType; }

private:
    void ReturnContents();
    // False (and nothing placed) when the object is no longer under this room: its pool took
    // it back on its own, and it may since serve another room.
    bool StillHere(const engine::GameObject* object) const;

    std::vector<engine::Ref<RoomPlatform>> _platformList;
    std::vector<engine::Ref<Enemy>> _enemyList;
    std::vector<engine::Ref<engine::GameObject>> _coinList;
    RoomType _currentRoomType = RoomType::Empty;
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
