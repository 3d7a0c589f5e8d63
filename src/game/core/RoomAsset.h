// The room layout table (data/tables/rooms.json): for each room type, the objects a room of
// that layout places, in order.
#pragma once

#include "engine/math/Vector3.h"
#include "game/core/WorldController.h"
#include "game/level/Room.h"
#include "game/level/RoomPlatform.h"
#include "game/player/Enemy.h"
#include "game/presentation/PoolController.h"

#include <map>
#include <string>
#include <vector>

struct RoomAsset {
    // One object of a layout; a value record, copied when read.
    struct RoomDetail {
        PoolController::PoolType PoolType = PoolController::PoolType::Text;
        RoomPlatform::LedgeType LedgePlatformType = RoomPlatform::LedgeType::Anchored_4x3;
        RoomPlatform::LedgeType FloatingPlatformType = RoomPlatform::LedgeType::Anchored_4x3;
        Enemy::EnemyType EnemyType = Enemy::EnemyType::Random;
        engine::Vector3 Position; // local to the room
        WorldController::DifficultyType MinimumDifficultyType =
            WorldController::DifficultyType::Easy;
        float SpawnChance = 0.0f; // 1 or more always, 0 or less never
    };

    std::map<Room::RoomType, std::vector<RoomDetail>> RoomLayoutDictionary;

    // The layout of that type; null when the table lacks it.
    const std::vector<RoomDetail>* Find(Room::RoomType type) const;

    // Reads and checks the text of a table file (file names it in messages): MostlyEmpty present,
    // Empty placing nothing, and each platform naming a shape of its own pool. Throws
    // engine::DataError.
    static RoomAsset Parse(const std::string& text, const std::string& file);
};
