// Kinds of pooled objects and pooled particle effects, the keys of the pool tables.
// Only the enumerations live here yet; the controller is completed with the pools.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

class PoolController {
public:
    enum class PoolType : int32_t {
        Text,
        Coin,
        PlatformLedge,
        PlatformFloating,
        GameCoin,
        CoinVisual,
        EnemyBat,
        Bullet,
        EnemyBullet,
    };

    enum class PoolParticleType : int32_t { EnemyExplosion, Fireworks };
};

DEEPSHOT_ENUM_NAMES(PoolController::PoolType, {PoolController::PoolType::Text, "Text"},
                    {PoolController::PoolType::Coin, "Coin"},
                    {PoolController::PoolType::PlatformLedge, "PlatformLedge"},
                    {PoolController::PoolType::PlatformFloating, "PlatformFloating"},
                    {PoolController::PoolType::GameCoin, "GameCoin"},
                    {PoolController::PoolType::CoinVisual, "CoinVisual"},
                    {PoolController::PoolType::EnemyBat, "EnemyBat"},
                    {PoolController::PoolType::Bullet, "Bullet"},
                    {PoolController::PoolType::EnemyBullet, "EnemyBullet"});
DEEPSHOT_ENUM_NAMES(PoolController::PoolParticleType,
                    {PoolController::PoolParticleType::EnemyExplosion, "EnemyExplosion"},
                    {PoolController::PoolParticleType::Fireworks, "Fireworks"});
