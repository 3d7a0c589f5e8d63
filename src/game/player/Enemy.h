// Bats: the kinds a room layout names, and the component on each EnemyBat pool object: its set-up,
// the chase and the aimed shots while the character is near, the shield's knock-back, the bump
// into the character and the hits that kill it for score.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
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

    // Speed at which the shield throws a bat back (units a second).
    static constexpr float ShieldReflectionForce = 5.0f;
    static constexpr float ChaseSpeed = 2.0f;
    // A shooter's aim error at Easy, shrinking by this step per difficulty (degrees).
    static constexpr float EasySpreadDegrees = 25.0f;
    static constexpr float SpreadStepDegrees = 10.0f;

    void Awake() override;
    // The bat is out of play: whatever it overlapped is forgotten (exits come while it is off).
    void OnDisable() override;
    // Chases or shoots while a run is played and the character is inside the bat's triggers.
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Called by a room as it places the bat: Random becomes Chaser or Shooter (one roll); the
    // sprite follows the kind; the bat stands still and idle; health is 2 on a Reinforced level,
    // else 1.
    void Setup(EnemyType enemyType);
    // Called by a bullet: every hit takes one point whatever damage says; the last one pays the
    // score, plays the explosion and switches the bat off. A dead bat takes no more hits.
    void TakeDamage(int32_t damage);

    // Chaser or Shooter once set up.
    EnemyType CurrentEnemyType() const { return _enemyType; }
    int32_t CurrentHealth() const { return _currentHealth; }
    bool AttackingPlayer() const { return _attackingPlayer; }
    // The bullet this bat fired last; null before its first shot.
    engine::GameObject* CachedBulletObject() const { return _cachedBulletObject.get(); }

    // The one way bats and bullets hurt the character.
    static void HurtPlayer(int32_t damage);

private:
    void Shoot();
    void Chase();

    engine::Ref<engine::Rigidbody2D> _body;
    engine::Ref<engine::SpriteRenderer> _sprite;
    EnemyType _enemyType = EnemyType::Random;
    bool _attackingPlayer = false;
    // The character's colliders inside the bat's triggers (detection area and hit box both
    // report), so leaving the smaller one does not end the attack.
    int32_t _playerOverlaps = 0;
    float _aiTimer = 0.0f;
    float _chaseDirectionRefreshDelay = 0.5f;
    float _shootDelay = 1.0f;
    int32_t _currentHealth = 0;
    engine::Ref<engine::GameObject> _cachedBulletObject;
};

DEEPSHOT_ENUM_NAMES(Enemy::EnemyType, {Enemy::EnemyType::Random, "Random"},
                    {Enemy::EnemyType::Chaser, "Chaser"}, {Enemy::EnemyType::Shooter, "Shooter"});
