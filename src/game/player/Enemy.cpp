// Setting a bat up for the room and level it is placed in.
#include "game/player/Enemy.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/core/Level.h"
#include "game/level/LevelController.h"

void Enemy::Awake() {
    _sprite = GetComponent<engine::SpriteRenderer>();
}

void Enemy::Setup(EnemyType enemyType) {
    if (enemyType == EnemyType::Random) {
        enemyType = engine::Random::Range(0, 2) == 0 ? EnemyType::Chaser : EnemyType::Shooter;
    }
    _enemyType = enemyType;
    const AssetController* assets = AssetController::Instance();
    if (engine::SpriteRenderer* sprite = _sprite.get(); sprite != nullptr && assets != nullptr) {
        const SpriteAsset& sprites = assets->SpriteAsset();
        sprite->set_sprite(enemyType == EnemyType::Chaser ? sprites.MeleeEnemySprite
                                                          : sprites.RangedEnemySprite);
    }
    const LevelController* levels = LevelController::Instance();
    const bool reinforced =
        levels != nullptr && levels->TheCurrentLevel().LevelType == Level::LevelType::Reinforced;
    _currentHealth = reinforced ? 2 : 1;
}

template <> void engine::ComponentRegistration<Enemy>::Describe(TypeBuilder<Enemy>&) {
}
DEEPSHOT_REGISTER(Enemy);
