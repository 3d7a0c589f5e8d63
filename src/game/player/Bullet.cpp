// A bullet's flight and what it does to what it meets: bats and the character are hurt, the
// shield and floors stop it, everything else lets it through.
#include "game/player/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/WorldController.h"
#include "game/player/Enemy.h"
#include "game/presentation/AudioController.h"
#include "game/presentation/PoolController.h"

#include <cmath>

namespace {

constexpr float RadiansPerDegree = 0.017453292f;

} // namespace

void Bullet::Awake() {
    _body = GetComponent<engine::Rigidbody2D>();
}

void Bullet::Shoot(int32_t damage, float speed, const std::string& targetTag) {
    _damage = damage;
    _speed = speed;
    const float angle = transform()->eulerAngles().z * RadiansPerDegree;
    const engine::Vector2 down{std::sin(angle), -std::cos(angle)};
    if (engine::Rigidbody2D* body = _body.get()) {
        body->set_velocity(down * _speed);
    }
    _targetTag = targetTag;
    if (WorldController* world = WorldController::Instance()) {
        world->AddRemoveBullet(transform(), false);
    }
}

void Bullet::OnTriggerEnter2D(engine::Collider2D* other) {
    if (_targetTag == EnemyTag && other->CompareTag(EnemyTag)) {
        // The hit box is a child of the bat; a bat killed earlier in this step is no target.
        engine::GameObject* parent = other->gameObject()->parentObject();
        Enemy* enemy = parent != nullptr ? parent->GetComponent<Enemy>() : nullptr;
        if (enemy == nullptr || !enemy->isActiveAndEnabled()) {
            return;
        }
        enemy->TakeDamage(_damage);
        TakeBack();
    } else if (_targetTag == PlayerTag && other->CompareTag(PlayerTag)) {
        Enemy::HurtPlayer(_damage);
        TakeBack();
    } else if (_targetTag == PlayerTag && other->CompareTag(ShieldTag)) {
        if (AudioController* audio = AudioController::Instance()) {
            audio->PlaySoundEffect(AudioController::SoundEffectType::ShieldBump);
        }
        TakeBack();
    } else if (other->CompareTag(FloorTag)) {
        TakeBack();
    }
}

void Bullet::TakeBack() {
    if (WorldController* world = WorldController::Instance()) {
        world->AddRemoveBullet(transform(), true);
    }
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(PoolController::PoolType::Bullet, gameObject());
    }
}

template <> void engine::ComponentRegistration<Bullet>::Describe(TypeBuilder<Bullet>& b) {
    b.Field("_speed", &Bullet::_speed);
}
DEEPSHOT_REGISTER(Bullet);
