// The gun's loading, reload, firing and bursts, its knobs and bar, and its bullets.
#include "game/player/PlayerGun.h"

#include "engine/core/Random.h"
#include "game/core/AssetController.h"
#include "game/core/WorldController.h"
#include "game/player/Bullet.h"
#include "game/presentation/AudioController.h"
#include "game/presentation/PoolController.h"
#include "game/save/SaveGameController.h"

#include <utility>
#include <vector>

namespace {

// Fired and not yet back in the pool (a hit or the clean-up returns it there, switched off).
bool InFlight(const engine::Transform* bullet) {
    // The null test comes first because a Ref whose object is gone can hand over nullptr, and
    // CleanUpBullets passes the front entry straight in.
    return bullet != nullptr && bullet->gameObject()->activeSelf();
}

// The equipped gun's record; nullptr when the table or the save is not there.
const ShopItemData* EquippedGun() {
    // The pointer leads into the asset table, so Create and Load copy the record into _currentGun
    // instead of keeping the pointer.
    const AssetController* assets = AssetController::Instance();
    SaveGameController* save = SaveGameController::Instance();
    if (assets == nullptr || save == nullptr) {
        return nullptr;
    }
    return assets->ShopItemAsset().Find(save->SaveGameData().CurrentEquippedShopItem);
}

void PlaySound(AudioController::SoundEffectType type) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(type);
    }
}

} // namespace

void PlayerGun::Setup(engine::Ref<engine::GameObject> gunObject,
                      engine::Ref<engine::SpriteRenderer> reloadProgressBarSprite,
                      engine::Ref<engine::SpriteRenderer> clipProgressKnobSprite,
                      engine::Ref<engine::SpriteRenderer> reloadProgressKnobSprite,
                      float groundedReloadMultiplier, float bulletSpeed) {
    _gunObject = std::move(gunObject);
    _reloadProgressBarSprite = std::move(reloadProgressBarSprite);
    _clipProgressKnobSprite = std::move(clipProgressKnobSprite);
    _reloadProgressKnobSprite = std::move(reloadProgressKnobSprite);
    _groundedReloadMultiplier = groundedReloadMultiplier;
    _bulletSpeed = bulletSpeed;
}

// Needs Setup first, since the sprite renderer is looked up on _gunObject. With no equipped
// record, _currentGun keeps the values it had and the recoil is still worked out from them.
void PlayerGun::Create(float knockbackMultiplier) {
    if (engine::GameObject* gun = _gunObject.get()) {
        _gunSprite = gun->GetComponent<engine::SpriteRenderer>();
    }
    if (const ShopItemData* gun = EquippedGun()) {
        _currentGun = *gun;
    }
    _currentKnockbackPerShot = _currentGun.KnockbackPerShot * knockbackMultiplier;
}

void PlayerGun::Start(size_t bulletCapacity) {
    // Made here, not while shooting.
    _bulletTransformList.reserve(bulletCapacity);
    // The clip knob's layout position seeds the position shared by both knobs. SetKnob changes
    // only x, so the reload knob is also written with the clip knob's y and z.
    if (_clipProgressKnobSprite) {
        _clipProgressKnobTransform = _clipProgressKnobSprite->transform();
        _reloadKnobCachedPosition = _clipProgressKnobTransform->localPosition();
    }
    if (_reloadProgressKnobSprite) {
        _reloadProgressKnobTransform = _reloadProgressKnobSprite->transform();
    }
}

void PlayerGun::Load(float knockbackMultiplier) {
    if (const ShopItemData* gun = EquippedGun()) {
        _currentGun = *gun;
    }
    if (_gunSprite) {
        _gunSprite->set_sprite(_currentGun.Sprite);
    }
    _currentKnockbackPerShot = _currentGun.KnockbackPerShot * knockbackMultiplier;
}

// _currentGun is left alone, so clip size, timings and recoil stay those of the previous gun until
// the next Load.
void PlayerGun::ShowEquippedSprite() {
    const ShopItemData* gun = EquippedGun();
    if (gun != nullptr && _gunSprite) {
        _gunSprite->set_sprite(gun->Sprite);
    }
}

// Takes the clip size and shot time from _currentGun, so a change of gun has to be loaded before
// this call to count.
void PlayerGun::Reset() {
    _shotsRemaining = _currentGun.ClipSize;
    _reloadTimer = 0.0f;
    _gunState = WeaponState::Ready;
    // Starting the timer at its limit makes the first release fire at once instead of waiting out
    // TimeBetweenShots.
    _shotTimer = _currentGun.TimeBetweenShots;
    ShowReloadKnob(false);
    SetClipKnob(static_cast<float>(_shotsRemaining) / static_cast<float>(_currentGun.ClipSize));
    SetReloadBarColor(engine::Color::white());
}

void PlayerGun::ShowLiveDisplay() {
    if (_clipProgressKnobSprite) {
        _clipProgressKnobSprite->gameObject()->SetActive(true);
    }
    if (_reloadProgressBarSprite) {
        _reloadProgressBarSprite->gameObject()->SetActive(true);
    }
    SetClipKnob(1.0f);
}

void PlayerGun::HideDisplay() {
    if (_reloadProgressBarSprite) {
        _reloadProgressBarSprite->gameObject()->SetActive(false);
    }
    ShowReloadKnob(false);
    if (_clipProgressKnobSprite) {
        _clipProgressKnobSprite->gameObject()->SetActive(false);
    }
}

void PlayerGun::SetGunShown(bool shown) {
    if (engine::GameObject* gun = _gunObject.get()) {
        gun->SetActive(shown);
    }
}

void PlayerGun::CleanUpBullets(float cachedYPosition) {
    // Bullets that hit something are back in the pool already; left at the front, one of them
    // would hold up the clean-up of every bullet behind it.
    while (!_bulletTransformList.empty() && !InFlight(_bulletTransformList.front().get())) {
        _bulletTransformList.erase(_bulletTransformList.begin());
    }
    if (_bulletTransformList.empty()) {
        return;
    }
    engine::Transform* bullet = _bulletTransformList.front().get();
    // With the character at y = 20 the limit is 5: a bullet at 5 stays, one at 4.9 is taken back.
    // At most one live bullet goes per call; later calls deal with the next.
    if (bullet->position().y >= cachedYPosition - BulletPoolDistance) {
        return;
    }
    // Taking it back also takes it off the world's list of bullets in flight.
    if (Bullet* shot = bullet->gameObject()->GetComponent<Bullet>()) {
        shot->TakeBack();
    }
    _bulletTransformList.erase(_bulletTransformList.begin());
}

// Only the partial progress is lost. Shots a Single gun has already regained stay in the clip, and
// an empty gun in Recharging is not touched, so its reload runs on whatever the pointer does.
void PlayerGun::ReleaseHeldReload() {
    if (IsFiring()) {
        _reloadTimer = 0.0f;
        ShowReloadKnob(false);
    }
}

void PlayerGun::BeginHeldReload() {
    if (IsFiring()) {
        ShowReloadKnob(true);
    }
}

// Recharging is entered only in PointerReleased, on an empty clip, and ends when FinishReload
// reports a full one. A Single gun therefore passes through several reload steps here, and the
// sound and the white bar come with the last.
void PlayerGun::ReloadWhileEmpty(bool onGround, float deltaTime) {
    if (_gunState != WeaponState::Recharging) {
        return;
    }
    _reloadTimer += deltaTime * (onGround ? _groundedReloadMultiplier : 1.0f);
    if (FinishReload()) {
        PlaySound(AudioController::SoundEffectType::Reload);
        SetReloadBarColor(engine::Color::white());
    }
}

void PlayerGun::PointerHeld(bool onGround, float deltaTime) {
    if (IsFiring()) {
        // Leaving CustomSubState here drops the burst bullets still to come; the next due release
        // starts a new shot from the clip.
        _gunState = WeaponState::Active;
        _reloadTimer += deltaTime * (onGround ? _groundedReloadMultiplier : 1.0f);
        FinishReload();
    }
    // The timer stops growing once a shot is due. Time spent holding counts towards the next shot,
    // so a long hold lets the release fire immediately.
    if (_shotTimer < _currentGun.TimeBetweenShots) {
        _shotTimer += deltaTime;
    }
}

// Shared by the empty reload and the held one; the callers add the time and this turns it into
// shots. The comparison is strict, so a timer exactly at ReloadTime is not finished yet, and time
// beyond it is dropped by the reset to zero.
bool PlayerGun::FinishReload() {
    SetReloadKnob(_reloadTimer / _currentGun.ReloadTime);
    if (_reloadTimer <= _currentGun.ReloadTime) {
        return false;
    }
    // A Clip gun refills at once; a Single gun gains one shot and is Ready with the last.
    const bool full = _shotsRemaining >= _currentGun.ClipSize - 1 ||
                      _currentGun.GunReloadType == ShopItemData::ReloadType::Clip;
    // The test runs before the new shot is added, hence ClipSize - 1. A Single gun with a clip of
    // 3 goes 0 to 1 and 1 to 2 through the else branch; at 2 the test holds, so the third step
    // fills it to 3 and makes it Ready.
    if (full) {
        _gunState = WeaponState::Ready;
        _shotsRemaining = _currentGun.ClipSize;
        SetClipKnob(_reloadTimer / _currentGun.ReloadTime);
        ShowReloadKnob(false);
    } else {
        ++_shotsRemaining;
        SetClipKnob(static_cast<float>(_shotsRemaining) / static_cast<float>(_currentGun.ClipSize));
    }
    _reloadTimer = 0.0f;
    // Each regained shot is due at once, so a release right after a reload step does not wait for
    // TimeBetweenShots.
    _shotTimer = _currentGun.TimeBetweenShots;
    return full;
}

bool PlayerGun::PointerReleased(engine::Vector3 muzzle, float deltaTime) {
    if (_gunState == WeaponState::Recharging) {
        return false;
    }
    // The clip is checked on the release after the last shot, not when that shot leaves. This is
    // the one switch to Recharging, and from then on releases return early until the whole clip is
    // back.
    if (_shotsRemaining < 1) {
        _gunState = WeaponState::Recharging;
        _reloadTimer = 0.0f;
        ShowReloadKnob(true);
        SetReloadBarColor(ReloadBarEmptyColor);
        return false;
    }
    _shotTimer += deltaTime;
    // Burst bullets are spaced by TimeBetweenBursts and take nothing from the clip. With BurstSize
    // 2, one shot from the clip is followed by two extra bullets, three in all. Returning false
    // keeps the caller from adding recoil for them.
    if (_gunState == WeaponState::CustomSubState) {
        if (_shotTimer >= _currentGun.TimeBetweenBursts) {
            PlaySound(AudioController::SoundEffectType::Shoot);
            FireBullet(muzzle, static_cast<float>(engine::Random::Range(-10, 10)));
            _shotTimer = 0.0f;
            ++_burstCounter;
        }
        // Checked in the same call that fired the last extra bullet. That bullet also zeroed
        // _shotTimer, so TimeBetweenShots counts from the end of the burst.
        if (_burstCounter >= _currentGun.BurstSize) {
            _gunState = WeaponState::Active;
        }
        return false;
    }
    if (_shotTimer < _currentGun.TimeBetweenShots) {
        return false;
    }
    if (_currentGun.BurstSize > 0) {
        _gunState = WeaponState::CustomSubState;
        _burstCounter = 0;
    } else {
        _gunState = WeaponState::Active;
    }
    PlaySound(AudioController::SoundEffectType::Shoot);
    --_shotsRemaining;
    SetClipKnob(static_cast<float>(_shotsRemaining) / static_cast<float>(_currentGun.ClipSize));
    ShowReloadKnob(false);
    FireBullet(muzzle, static_cast<float>(engine::Random::Range(-5, 5)));
    _shotTimer = 0.0f;
    // Firing discards reload progress, so the next held reload starts from zero.
    _reloadTimer = 0.0f;
    return true;
}

bool PlayerGun::IsFiring() const {
    return _gunState == WeaponState::Active || _gunState == WeaponState::CustomSubState;
}

// When there is no pool or it hands out no object, nothing is spawned; the caller's clip count,
// timers and return value do not depend on the outcome.
void PlayerGun::FireBullet(engine::Vector3 muzzle, float spreadDegrees) {
    PoolController* pools = PoolController::Instance();
    engine::GameObject* bullet =
        pools != nullptr ? pools->GetPooledObject(PoolController::PoolType::Bullet) : nullptr;
    if (bullet == nullptr) {
        return;
    }
    engine::Transform* bulletTransform = bullet->transform();
    // Position and angle are set while the object is still off, so it does not become active at
    // the place where its last flight ended.
    bulletTransform->set_position(muzzle);
    bulletTransform->set_eulerAngles({0.0f, 0.0f, spreadDegrees});
    bullet->SetActive(true);
    if (WorldController* world = WorldController::Instance()) {
        if (world->SpawnedObjectHolder() != nullptr) {
            bulletTransform->SetParent(world->SpawnedObjectHolder());
        }
    }
    // Shooting registers the bullet with the world, which takes back those left far above.
    if (Bullet* shot = bullet->GetComponent<Bullet>()) {
        shot->Shoot(BulletDamage, _bulletSpeed, Bullet::EnemyTag);
    }
    // A bullet back from an earlier flight may still have its entry from then; one entry per
    // bullet keeps the list within the storage made for it.
    std::erase_if(_bulletTransformList, [bulletTransform](const engine::Ref<engine::Transform>& t) {
        return t.get() == bulletTransform;
    });
    // Adding at the back keeps the list oldest first, which CleanUpBullets relies on when it looks
    // only at the front.
    _bulletTransformList.push_back(bulletTransform);
}

// Turns a fraction into a local x: 0 gives 0, 0.5 gives 0.375 and 1 gives 0.75. The fraction is
// not clamped.
void PlayerGun::SetKnob(engine::Transform* knob, float fraction) {
    _reloadKnobCachedPosition.x = fraction * MaxReloadPositionX;
    if (knob != nullptr) {
        knob->set_localPosition(_reloadKnobCachedPosition);
    }
}

void PlayerGun::SetClipKnob(float fraction) {
    SetKnob(_clipProgressKnobTransform.get(), fraction);
}

void PlayerGun::SetReloadKnob(float fraction) {
    SetKnob(_reloadProgressKnobTransform.get(), fraction);
}

void PlayerGun::ShowReloadKnob(bool shown) {
    if (_reloadProgressKnobSprite) {
        _reloadProgressKnobSprite->gameObject()->SetActive(shown);
    }
}

void PlayerGun::SetReloadBarColor(engine::Color color) {
    if (engine::SpriteRenderer* bar = _reloadProgressBarSprite.get()) {
        bar->set_color(color);
    }
}
