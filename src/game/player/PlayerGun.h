// The character's gun: the equipped record, its state machine, clip, reload and bursts, the
// knobs and bar that show them, and the bullets it has fired. A plain member of PlayerController,
// which applies the recoil of each shot to the body.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ShopItemData.h"
#include "game/player/WeaponState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PlayerGun {
public:
    // A bullet this far below the character is taken back.
    static constexpr float BulletPoolDistance = 15.0f;
    // A knob's local x at 100 %.
    static constexpr float MaxReloadPositionX = 0.75f;
    static constexpr int32_t BulletDamage = 2;
    static constexpr engine::Color ReloadBarEmptyColor{1.0f, 0.0f, 0.0f, 1.0f};

    // The scene's gun object and its display, how much faster it reloads on ground and the
    // speed of its bullets.
    void Setup(engine::Ref<engine::GameObject> gunObject,
               engine::Ref<engine::SpriteRenderer> reloadProgressBarSprite,
               engine::Ref<engine::SpriteRenderer> clipProgressKnobSprite,
               engine::Ref<engine::SpriteRenderer> reloadProgressKnobSprite,
               float groundedReloadMultiplier, float bulletSpeed);
    // At the character's creation: the gun's sprite renderer and the equipped gun's numbers
    // (its sprite is shown from the first run start on).
    void Create(float knockbackMultiplier);
    // Before the first frame: the knob transforms, and room for bulletCapacity bullets.
    void Start(size_t bulletCapacity);

    // The equipped gun and its recoil, at run start and when the shop closes back to the HUD.
    void Load(float knockbackMultiplier);
    // The shop equipped a gun: its sprite only.
    void ShowEquippedSprite();
    // Full clip, Ready, the shot timer due, the reload knob hidden and the bar white.
    void Reset();
    // A run or a continue goes live: clip knob full, bar shown.
    void ShowLiveDisplay();
    void HideDisplay();
    void SetGunShown(bool shown);

    // The oldest bullet is taken back once it is BulletPoolDistance below cachedYPosition.
    void CleanUpBullets(float cachedYPosition);
    // The pointer went up: a reload of a gun that has fired is lost.
    void ReleaseHeldReload();
    // The pointer went down: a gun that has fired shows its reload.
    void BeginHeldReload();
    // Every frame: an empty gun reloads, faster on ground.
    void ReloadWhileEmpty(bool onGround, float deltaTime);
    // Held pointer: a gun that has fired reloads (ending a burst), and the shot timer runs.
    void PointerHeld(bool onGround, float deltaTime);
    // Released pointer: fires from muzzle when due; true when a shot left the clip, which is
    // when the recoil applies (burst bullets give none).
    bool PointerReleased(engine::Vector3 muzzle, float deltaTime);

    WeaponState GunState() const { return _gunState; }
    int32_t ShotsRemaining() const { return _shotsRemaining; }
    const ShopItemData& CurrentGun() const { return _currentGun; }
    // Upward speed a shot adds: the gun's KnockbackPerShot times the character's multiplier.
    float CurrentKnockbackPerShot() const { return _currentKnockbackPerShot; }

private:
    bool IsFiring() const;
    // One reload step of _reloadTimer; true when the clip is full again.
    bool FinishReload();
    // The one place a bullet leaves the gun; spread in degrees, 0 = straight down.
    void FireBullet(engine::Vector3 muzzle, float spreadDegrees);
    void SetKnob(engine::Transform* knob, float fraction);
    void SetClipKnob(float fraction);
    void SetReloadKnob(float fraction);
    void ShowReloadKnob(bool shown);
    void SetReloadBarColor(engine::Color color);

    // Scene references and tuning.
    engine::Ref<engine::GameObject> _gunObject;
    engine::Ref<engine::SpriteRenderer> _reloadProgressBarSprite;
    engine::Ref<engine::SpriteRenderer> _clipProgressKnobSprite;
    engine::Ref<engine::SpriteRenderer> _reloadProgressKnobSprite;
    float _groundedReloadMultiplier = 5.0f;
    float _bulletSpeed = 12.0f;

    // Found at creation.
    engine::Ref<engine::SpriteRenderer> _gunSprite;
    engine::Ref<engine::Transform> _clipProgressKnobTransform;
    engine::Ref<engine::Transform> _reloadProgressKnobTransform;

    ShopItemData _currentGun;
    WeaponState _gunState = WeaponState::Ready;
    int32_t _shotsRemaining = 0;
    float _shotTimer = 0.0f;   // seconds since the last shot
    float _reloadTimer = 0.0f; // seconds of reload progress
    int32_t _burstCounter = 0; // extra bullets fired in the current burst
    float _currentKnockbackPerShot = 0.0f;
    std::vector<engine::Ref<engine::Transform>> _bulletTransformList; // oldest first
    // The last knob position written: x is each knob update's, y and z are both knobs' own.
    engine::Vector3 _reloadKnobCachedPosition;
};
