// The shield's charge and the showing of its object.
#include "game/player/PlayerShield.h"

#include <utility>

void PlayerShield::Setup(engine::Ref<engine::GameObject> shieldObject, float shieldMaxCapacity) {
    _shieldObject = std::move(shieldObject);
    _shieldMaxCapacity = shieldMaxCapacity;
}

void PlayerShield::Reset() {
    _shieldState = WeaponState::Ready;
    _shieldCapacity = _shieldMaxCapacity;
}

void PlayerShield::Raise() {
    if (_shieldState == WeaponState::Ready) {
        _shieldState = WeaponState::Active;
        SetShown(true);
    }
}

void PlayerShield::Drain(float deltaTime) {
    if (_shieldState != WeaponState::Active) {
        return;
    }
    if (_shieldCapacity <= 0.0f) {
        _shieldState = WeaponState::Recharging;
        SetShown(false);
    }
    _shieldCapacity -= deltaTime;
}

void PlayerShield::Recharge(float deltaTime) {
    if (_shieldState != WeaponState::Recharging) {
        return;
    }
    if (_shieldCapacity >= _shieldMaxCapacity) {
        _shieldState = WeaponState::Ready;
    } else {
        _shieldCapacity += ShieldRechargeRate * deltaTime;
    }
}

void PlayerShield::Hide() {
    SetShown(false);
}

void PlayerShield::SetShown(bool shown) {
    if (engine::GameObject* shield = _shieldObject.get()) {
        shield->SetActive(shown);
    }
}
