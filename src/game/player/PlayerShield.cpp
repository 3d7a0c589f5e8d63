// The shield's charge and the showing of its object.
#include "game/player/PlayerShield.h"

#include "engine/render/SpriteRenderer.h"
#include "game/save/Preferences.h"

#include <utility>

void PlayerShield::Setup(engine::Ref<engine::GameObject> shieldObject, float shieldMaxCapacity) {
    _shieldObject = std::move(shieldObject);
    _shieldMaxCapacity = shieldMaxCapacity;
    // The alpha is read once, before SetShown ever overwrites it. With 0.8 in the layout and a
    // strength of 0.5 the shield shows at 0.4; reading it back later would scale it again, to 0.2.
    if (engine::GameObject* shield = _shieldObject.get()) {
        if (const auto* sprite = shield->GetComponent<engine::SpriteRenderer>()) {
            _layoutAlpha = sprite->color().a;
        }
    }
}

float PlayerShield::ShownAlpha() const {
    return _layoutAlpha * Preferences::Current().FlashStrength;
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
    // Tested before the subtraction, so the shield goes off in the call after its charge ran out.
    if (_shieldCapacity <= 0.0f) {
        _shieldState = WeaponState::Recharging;
        SetShown(false);
    }
    _shieldCapacity -= deltaTime;
}

// At a rate of 2, an empty shield with a capacity of 0.6 needs about 0.3 seconds of holding. Ready
// is set by the call after the one that filled it.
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

// Touches only the object; state and charge stay until Reset.
void PlayerShield::Hide() {
    SetShown(false);
}

void PlayerShield::SetShown(bool shown) {
    engine::GameObject* shield = _shieldObject.get();
    if (shield == nullptr) {
        return;
    }
    // The strength is read at each flash, so a change in the options holds from the next one.
    if (auto* sprite = shown ? shield->GetComponent<engine::SpriteRenderer>() : nullptr) {
        engine::Color color = sprite->color();
        color.a = ShownAlpha();
        sprite->set_color(color);
    }
    shield->SetActive(shown);
}
