// The stock of pooled scene objects (handed out and taken back) and of particle effects
// (played in place), all made once at creation, and the floating texts drawn from the Text pool.
// Objects handed out belong to the pool: callers return them, never destroy them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/Singleton.h"
#include "game/presentation/UITextMiscAnimateAndPool.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PoolData;
struct PoolParticleData;

class PoolController : public engine::Component, public Singleton<PoolController> {
    DEEPSHOT_REFLECT(PoolController);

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

    PoolController();
    PoolController(const PoolController& other);
    ~PoolController() override;

    void Awake() override;

    // An idle object of the pool, still inactive and under its container: activate it and move
    // it under another parent before asking again. nullptr when the pool is empty and may not
    // grow, or when the kind has no pool.
    engine::GameObject* GetPooledObject(PoolType poolType);
    // Back under the container (world position kept) and inactive; returning twice is harmless.
    void ReturnPooledObject(PoolType poolType, engine::GameObject* object);
    // Returns every copy of the pool that is active in the scene, stopping texts' animations.
    void ReturnAllPooledObjects(PoolType poolType);
    // Every pool, in table order.
    void ReturnAllPooledObjects();

    // Plays one idle effect at a world position; when all are busy it makes one more copy,
    // which serves the next request (this one shows nothing).
    void PlayParticleSystemAtLocation(PoolParticleType poolParticleType,
                                      engine::Vector3 targetPosition);
    // Stops every effect of the kind with its child effects and clears the particles in flight.
    void ReturnAllPooledParticleSystems(PoolParticleType poolParticleType);
    void ReturnAllPooledParticleSystems();
    void ReturnEverything();

    // A floating text under parentTransform (a UI rectangle) over the world point
    // targetPosition; textSize is the font size in canvas units. Shows nothing when the Text
    // pool yields nothing.
    void DisplayText(const std::string& textContent, int32_t textSize, engine::Color textColor,
                     engine::Transform* parentTransform, engine::Vector2 targetPosition,
                     UITextMiscAnimateAndPool::AnimationType animationType);

    // The table entry of a kind, nullptr when the table has none.
    const PoolData* FindPoolData(PoolType poolType) const;
    // The number of copies the pool of a kind starts with; 0 without a pool.
    size_t Amount(PoolType poolType) const;
    const PoolParticleData* FindPoolParticleData(PoolParticleType poolParticleType) const;

    static constexpr const char* ContainerSuffix = " Container";
    static constexpr const char* ParticleContainerSuffix = " Particle Container";
    static constexpr const char* CopyPrefix = "Pool ";
    static constexpr const char* ParticleCopyPrefix = "Pool Particle System ";

private:
    PoolData* Pool(PoolType poolType);
    PoolParticleData* ParticlePool(PoolParticleType poolParticleType);
    void IndexTables();
    void CreatePools();
    void CreateParticlePools();
    engine::GameObject* AddPooledCopy(PoolData& pool);
    void AddParticleCopy(PoolParticleData& pool);

    engine::Ref<engine::RectTransform> _uiCanvasRect;
    std::vector<PoolData> _poolDictionary;
    std::vector<PoolParticleData> _poolParticleDictionary;
    // Position of each kind in its table, -1 when the kind has no usable entry.
    std::array<int, 9> _poolIndex{};
    std::array<int, 2> _poolParticleIndex{};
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

// The records need the enumerations above; including them here makes them complete for every
// user of the controller.
#include "game/presentation/PoolData.h"
#include "game/presentation/PoolParticleData.h"
