// Bats: the kinds a room layout names, and the component on each EnemyBat pool object.
// Holds what a room sets up as it places a bat: its kind, its sprite and its health.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

#include <cstdint>

class Enemy : public engine::Component {
    DEEPSHOT_REFLECT(Enemy);

public:
    enum class EnemyType : int32_t {
        Random, // becomes Chaser or Shooter when the bat is set up
        Chaser,
        Shooter,
    };

    void Awake() override;
    // Called by a room as it places the bat: Random becomes Chaser or Shooter (one roll); the
    // sprite follows the kind; health is 2 on a Reinforced level, else 1.
    // The bat's behaviour (chasing, shooting, hits) comes with the character.
    void Setup(EnemyType enemyType);

    // Chaser or Shooter once set up.
    EnemyType CurrentEnemyType() const { return _enemyType; }
    int32_t CurrentHealth() const { return _currentHealth; }

private:
    engine::Ref<engine::SpriteRenderer> _sprite;
    EnemyType _enemyType = EnemyType::Random;
    int32_t _currentHealth = 0;
};

DEEPSHOT_ENUM_NAMES(Enemy::EnemyType, {Enemy::EnemyType::Random, "Random"},
                    {Enemy::EnemyType::Chaser, "Chaser"}, {Enemy::EnemyType::Shooter, "Shooter"});
