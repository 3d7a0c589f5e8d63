// Bat kinds, as room layouts name them.
// Only the enumeration lives here yet; the Enemy component is completed with the bats.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

class Enemy {
public:
    enum class EnemyType : int32_t {
        Random, // becomes Chaser or Shooter when the bat is set up
        Chaser,
        Shooter,
    };
};

DEEPSHOT_ENUM_NAMES(Enemy::EnemyType, {Enemy::EnemyType::Random, "Random"},
                    {Enemy::EnemyType::Chaser, "Chaser"}, {Enemy::EnemyType::Shooter, "Shooter"});
