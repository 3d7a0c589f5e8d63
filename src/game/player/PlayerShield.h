// The character's shield: raised at each release for _shieldMaxCapacity seconds, drained while
// on, recharged while the pointer is held. A plain member of PlayerController.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/player/WeaponState.h"

class PlayerShield {
public:
    // Twice as fast back as it drains.
    static constexpr float ShieldRechargeRate = 2.0f;

    // The scene's shield object (tagged "Shield") and its charge in seconds.
    void Setup(engine::Ref<engine::GameObject> shieldObject, float shieldMaxCapacity);

    // Ready and full.
    void Reset();
    // Released pointer: a ready shield goes on.
    void Raise();
    // Every frame: an active shield runs down and goes off once empty.
    void Drain(float deltaTime);
    // Held pointer: a spent shield fills up again.
    void Recharge(float deltaTime);
    void Hide();

    WeaponState ShieldState() const { return _shieldState; }
    // The shield's opacity as shown: the layout's, scaled by the flash-strength preference.
    float ShownAlpha() const;

private:
    void SetShown(bool shown);

    engine::Ref<engine::GameObject> _shieldObject;
    float _layoutAlpha = 1.0f;
    float _shieldMaxCapacity = 0.6f;

    WeaponState _shieldState = WeaponState::Ready;
    float _shieldCapacity = 0.6f; // seconds of shield left
};
