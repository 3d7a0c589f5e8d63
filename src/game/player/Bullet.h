// One projectile of the Bullet pool, shared by the character and the bats and told apart by the
// tag of what it may hurt: it flies along its own down axis and is taken back when it hits.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"

#include <cstdint>
#include <string>

class Bullet : public engine::Component {
    DEEPSHOT_REFLECT(Bullet);

public:
    // Collider tags set on scene content.
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* ShieldTag = "Shield";
    static constexpr const char* EnemyTag = "Enemy";
    static constexpr const char* FloorTag = "Floor";

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Fires the bullet, already placed, turned, active and under its parent: it flies along its
    // down axis at speed (units a second) and joins the world's list of bullets in flight.
    // targetTag is what it hurts: EnemyTag for the character's bullets, PlayerTag for the bats'.
    void Shoot(int32_t damage, float speed, const std::string& targetTag);
    // Off the world's list and back to the Bullet pool; also for clean-ups by distance.
    void TakeBack();

    int32_t Damage() const { return _damage; }
    float Speed() const { return _speed; }
    const std::string& TargetTag() const { return _targetTag; }

private:
    float _speed = 2.0f;
    engine::Ref<engine::Rigidbody2D> _body;
    int32_t _damage = 0;
    std::string _targetTag;
};
