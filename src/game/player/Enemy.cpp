// A bat's life in the shaft: set up by its room, idle until the character comes near, then
// chasing or shooting; knocked back by the shield, gone when it bumps into the character, and
// killed for score by the character's bullets.
#include "game/player/Enemy.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/core/Level.h"
#include "game/core/WorldController.h"
#include "game/level/LevelController.h"
#include "game/player/Bullet.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioController.h"
#include "game/presentation/PoolController.h"
#include "game/save/Preferences.h"

#include <cmath>

namespace {

using SoundEffectType = AudioController::SoundEffectType;

// Converts std::atan2's radians into the degrees that set_eulerAngles takes.
constexpr float DegreesPerRadian = 57.29578f;
constexpr int32_t BatBulletDamage = 1;
constexpr float BatBulletSpeed = 5.0f;
constexpr int32_t BumpDamage = 1;
constexpr int32_t ScorePerKill = 5;
constexpr float ScoreCountSeconds = 0.3f;

void PlaySound(SoundEffectType type) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(type);
    }
}

// Null when the character is not in the scene.
const engine::Transform* PlayerTransform() {
    const PlayerController* player = PlayerController::Instance();
    return player != nullptr ? player->transform() : nullptr;
}

} // namespace

void Enemy::Awake() {
    _body = GetComponent<engine::Rigidbody2D>();
    _sprite = GetComponent<engine::SpriteRenderer>();
}

// Clearing the count makes an exit reported while the bat is off return early in OnTriggerExit2D
// instead of taking the count below zero.
void Enemy::OnDisable() {
    _playerOverlaps = 0;
    _attackingPlayer = false;
}

void Enemy::Setup(EnemyType enemyType) {
    // The roll replaces the argument before it is stored, so the sprite choice here and the
    // branches in Update only meet Chaser or Shooter.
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
    // Update steers nothing while the bat is idle, so a velocity left from an earlier chase or
    // shield bounce would keep it drifting.
    if (engine::Rigidbody2D* body = _body.get()) {
        body->set_velocity({});
    }
    // The flag and the count must be cleared together: OnTriggerEnter2D starts an attack only when
    // the count goes from 0 to 1, so a leftover count would keep the bat idle beside the
    // character.
    _attackingPlayer = false;
    _playerOverlaps = 0;
    const LevelController* levels = LevelController::Instance();
    const bool reinforced =
        levels != nullptr && levels->TheCurrentLevel().LevelType == Level::LevelType::Reinforced;
    _currentHealth = reinforced ? 2 : 1;
}

void Enemy::Update() {
    const WorldController* world = WorldController::Instance();
    // The timer stands still as well while no run is played or the bat is idle.
    if (world == nullptr || !world->PlayingGame() || !_attackingPlayer) {
        return;
    }
    _aiTimer += engine::Time::deltaTime();
    if (_enemyType == EnemyType::Shooter) {
        // The test is strict, yet a fresh attack passes it at once: OnTriggerEnter2D sets the
        // timer to exactly the delay and this frame's time pushes it over. The timer restarts
        // before the shot, so a Shoot that gives up early is tried again only after a full delay.
        if (_aiTimer > _shootDelay) {
            _aiTimer = 0.0f;
            Shoot();
        }
    } else if (_aiTimer > _chaseDirectionRefreshDelay) {
        _aiTimer = 0.0f;
        Chase();
    }
}

void Enemy::Shoot() {
    PoolController* pools = PoolController::Instance();
    const engine::Transform* player = PlayerTransform();
    const WorldController* world = WorldController::Instance();
    // Checked before the pool is asked, so no bullet is taken out when there is nobody to aim at
    // or no world to hold it.
    if (pools == nullptr || player == nullptr || world == nullptr) {
        return;
    }
    engine::GameObject* object = pools->GetPooledObject(PoolController::PoolType::Bullet);
    Bullet* bullet = object != nullptr ? object->GetComponent<Bullet>() : nullptr;
    if (bullet == nullptr) {
        return;
    }
    _cachedBulletObject = object;
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 to = player->position();
    // Angle from the bat to the character, counted from the +x axis. With the character straight
    // below, theta is -90 and the bullet's rotation 0, which Bullet::Shoot turns into (0, -1);
    // with the character to the right, theta is 0, the rotation 90 and the direction (1, 0).
    const float theta = std::atan2(to.y - from.y, to.x - from.x) * DegreesPerRadian;
    // Easy counts as 0 and gives 25 degrees to either side; one step up gives 15, two steps give
    // 5.
    const float spread =
        EasySpreadDegrees - SpreadStepDegrees * static_cast<float>(world->CurrentDifficulty());
    engine::Transform* t = object->transform();
    t->set_position(from);
    // The bullet flies along its own down axis, which theta + 90 turns toward the character.
    t->set_eulerAngles({0.0f, 0.0f, theta + 90.0f + engine::Random::Range(-spread, spread)});
    object->SetActive(true);
    t->SetParent(world->SpawnedObjectHolder());
    // Must come after the rotation is set: Bullet::Shoot reads the angle once to work out the
    // velocity, so a later turn would not change the flight.
    bullet->Shoot(BatBulletDamage, BatBulletSpeed, Bullet::PlayerTag);
}

// Aims once and lets the body coast in a straight line until the next refresh. With the default
// delay of 0.5 s and a speed of 2, the bat covers about one unit between corrections, so the
// character can sidestep it.
void Enemy::Chase() {
    const engine::Transform* player = PlayerTransform();
    engine::Rigidbody2D* body = _body.get();
    if (player == nullptr || body == nullptr) {
        return;
    }
    const engine::Vector2 toPlayer =
        engine::Vector2(player->position()) - engine::Vector2(transform()->position());
    body->set_velocity(toPlayer.normalized() * ChaseSpeed);
}

void Enemy::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other->CompareTag(Bullet::PlayerTag)) {
        // Counts the overlaps; only the first starts the attack. Entering the detection area and
        // then the hit box gives 1, then 2; leaving the hit box gives 1 and the attack goes on;
        // leaving the area gives 0 and ends it.
        if (_playerOverlaps++ == 0) {
            _attackingPlayer = true;
            // Act on the next frame.
            _aiTimer = _enemyType == EnemyType::Chaser ? _chaseDirectionRefreshDelay : _shootDelay;
        }
    } else if (other->CompareTag(Bullet::ShieldTag)) {
        PlaySound(SoundEffectType::ShieldBump);
        const engine::Transform* player = PlayerTransform();
        engine::Rigidbody2D* body = _body.get();
        if (player != nullptr && body != nullptr) {
            const engine::Vector2 away =
                engine::Vector2(transform()->position()) - engine::Vector2(player->position());
            // Replaces the velocity rather than adding to it. An attacking chaser heads back at
            // its next refresh, while a shooter, which Update never steers, drifts on until the
            // character's last overlap ends.
            body->set_velocity(away.normalized() * ShieldReflectionForce);
        }
    }
}

void Enemy::OnTriggerExit2D(engine::Collider2D* other) {
    // A count of 0 means OnDisable or Setup has already forgotten this overlap, so there is
    // nothing left to end.
    if (!other->CompareTag(Bullet::PlayerTag) || _playerOverlaps == 0) {
        return;
    }
    if (--_playerOverlaps == 0) {
        _attackingPlayer = false;
        // With the attack over, Chase is no longer called, and the bat would otherwise coast on at
        // its last velocity.
        if (engine::Rigidbody2D* body = _body.get()) {
            body->set_velocity({});
        }
    }
}

void Enemy::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider->CompareTag(Bullet::PlayerTag)) {
        return;
    }
    // The bat is spent whether or not the hit counted (shield, hurt second): no score.
    HurtPlayer(BumpDamage);
    // Goes straight back to the pool without passing through TakeDamage, so there is no kill sound
    // or explosion either.
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(PoolController::PoolType::EnemyBat, gameObject());
    }
}

void Enemy::TakeDamage(int32_t /*damage*/) {
    // Keeps a second bullet that arrives after the killing one from paying the score twice.
    if (_currentHealth <= 0) {
        return;
    }
    // On a Reinforced level the first hit goes from 2 to 1, plays the damage sound and stops
    // there; the second reaches 0 and runs the kill below.
    --_currentHealth;
    if (_currentHealth > 0) {
        PlaySound(SoundEffectType::DamageEnemy);
        return;
    }
    PlaySound(SoundEffectType::KillEnemy);
    if (GameController* game = GameController::Instance()) {
        game->AddScore(ScorePerKill, ScoreCountSeconds);
        // The preference governs the shake alone; the score is paid either way.
        if (Preferences::Current().ScreenShake) {
            game->ShakeCamera(GameController::KillShakeSeconds, GameController::KillShakeStrength,
                              GameController::ShakeVibrato, GameController::ShakeRandomness);
        }
    }
    if (PoolController* pools = PoolController::Instance()) {
        pools->PlayParticleSystemAtLocation(PoolController::PoolParticleType::EnemyExplosion,
                                            transform()->position());
    }
    // It stays under its room, which gives it back to the pool at its next layout.
    gameObject()->SetActive(false);
}

// Static, so a bullet can use it without knowing which bat fired. Without a character in the scene
// the hit is dropped.
void Enemy::HurtPlayer(int32_t damage) {
    if (PlayerController* player = PlayerController::Instance()) {
        player->TakeDamage(damage);
    }
}

// Only the two delays are exposed as named fields; the other members are run-time state set by
// Awake, Setup and the callbacks.
template <> void engine::ComponentRegistration<Enemy>::Describe(TypeBuilder<Enemy>& b) {
    b.Field("_chaseDirectionRefreshDelay", &Enemy::_chaseDirectionRefreshDelay)
        .Field("_shootDelay", &Enemy::_shootDelay);
}
DEEPSHOT_REGISTER(Enemy);
