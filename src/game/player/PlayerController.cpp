// The character's frame and physics steps, its state reactions, the first-tap task, the camera,
// depth and coins, and its gun, shield and hearts.
#include "game/player/PlayerController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/player/Bullet.h"
#include "game/presentation/PoolController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <cmath>
#include <string>

using GameStateType = WorldController::GameStateType;
using SoundEffectType = AudioController::SoundEffectType;
using PoolType = PoolController::PoolType;

namespace {

const SpriteAsset* Sprites() {
    const AssetController* assets = AssetController::Instance();
    return assets != nullptr ? &assets->SpriteAsset() : nullptr;
}

// The equipped gun's record; nullptr when the table or the save is not there.
const ShopItemData* EquippedGun() {
    const AssetController* assets = AssetController::Instance();
    SaveGameController* save = SaveGameController::Instance();
    if (assets == nullptr || save == nullptr) {
        return nullptr;
    }
    return assets->ShopItemAsset().Find(save->SaveGameData().CurrentEquippedShopItem);
}

bool IsFiring(PlayerController::WeaponState state) {
    return state == PlayerController::WeaponState::Active ||
           state == PlayerController::WeaponState::CustomSubState;
}

} // namespace

void PlayerController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    engine::Transform* self = transform();
    _playerStartPosition = self->position();
    _cachedYPos = _playerStartPosition.y;
    _animatorTransform = _characterAnimator ? _characterAnimator->transform() : self;
    if (engine::Camera* camera = engine::Camera::main()) {
        _mainCamera = camera;
        _mainCameraTransform = camera->transform();
        _cameraOffset = camera->transform()->position() - _playerStartPosition;
        _cameraOffscreenPosition.z = _cameraOffset.z;
        MoveCamera(MenuFraming());
    }
    if (engine::GameObject* gun = _gunObject.get()) {
        _gunSprite = gun->GetComponent<engine::SpriteRenderer>();
    }
    if (const ShopItemData* gun = EquippedGun()) {
        _currentGun = *gun;
    }
    _currentKnockbackPerShot = _currentGun.KnockbackPerShot * _knockbackMultiplier;
}

void PlayerController::Start() {
    // Made for the pools' sizes here, not while shooting and collecting; the bullet pool grows
    // under long bursts, so its list has room for twice the pool.
    if (const PoolController* pools = PoolController::Instance()) {
        _bulletTransformList.reserve(2 * pools->Amount(PoolType::Bullet));
        _coinTransformList.reserve(pools->Amount(PoolType::Coin));
        if (engine::Transform* holder = _uiCoinHolder.get()) {
            holder->ReserveChildren(holder->children().size() + pools->Amount(PoolType::Coin));
        }
    }
    _body = GetComponent<engine::Rigidbody2D>();
    if (_clipProgressKnobSprite) {
        _clipProgressKnobTransform = _clipProgressKnobSprite->transform();
        _reloadKnobCachedPosition = _clipProgressKnobTransform->localPosition();
    }
    if (_reloadProgressKnobSprite) {
        _reloadProgressKnobTransform = _reloadProgressKnobSprite->transform();
    }
}

// ---- Frame step ----

void PlayerController::Update() {
    if (FirstTap()) {
        return;
    }
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->PlayingGame()) {
        return;
    }
    FlyCoins();
    MoveCamera(PlayFraming());
    CleanUpBullets();
    UpdatePointer();
    DrainShield();
    ReloadWhileEmpty();
    Steer();
    TrackDepth();
    PayMilestone();
    if (_touchingScreen) {
        PointerHeldSteps();
    } else if (!_playerCharacterWaitingForFirstInput) {
        PointerReleasedSteps();
    }
}

bool PlayerController::FirstTap() {
    const WorldController* world = WorldController::Instance();
    const UIController* ui = UIController::Instance();
    if (!_playerCharacterWaitingForFirstInput || world == nullptr || ui == nullptr ||
        ui->ActiveUI() != UIController::UIType::Game ||
        (world->GameState() != GameStateType::GameStart &&
         world->GameState() != GameStateType::GameContinue)) {
        return false;
    }
    bool tapped = false;
    if (engine::Input::touchCount() > 0) {
        tapped = engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    } else {
        tapped = engine::Input::GetMouseButtonDown(0);
    }
    if (tapped) {
        engine::Vector3 pointer;
        ReadPointer(pointer);
        _dragCurrentPosition = pointer;
        if (engine::Physics2D::OverlapPoint(pointer, _inputBlockLayer) != nullptr) {
            return false;
        }
    } else if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        return false;
    }
    _playerCharacterWaitingForFirstInput = false;
    StartTask(WaitForShopButtonClickBeforePlaying());
    return true;
}

void PlayerController::FlyCoins() {
    engine::Transform* holder = _uiCoinHolder.get();
    GameController* game = GameController::Instance();
    PoolController* pools = PoolController::Instance();
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < _coinTransformList.size();) {
        engine::Transform* coin = _coinTransformList[i].get();
        if (coin == nullptr || holder == nullptr) {
            ++i;
            continue;
        }
        coin->set_position(coin->position() +
                           (holder->position() - coin->position()) * (dt * CoinFlightRate));
        const engine::Vector3 local = coin->localPosition();
        if (local.x > CoinArrivalDistance && local.y > CoinArrivalDistance) {
            if (game != nullptr) {
                game->AddCoin(1, 0.0f);
            }
            if (pools != nullptr) {
                pools->ReturnPooledObject(PoolType::Coin, coin->gameObject());
            }
            _coinTransformList.erase(_coinTransformList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void PlayerController::CleanUpBullets() {
    if (_bulletTransformList.empty()) {
        return;
    }
    engine::Transform* bullet = _bulletTransformList.front().get();
    if (bullet != nullptr && bullet->position().y >= _cachedYPos - BulletPoolDistance) {
        return;
    }
    // Taking it back also takes it off the world's list of bullets in flight.
    if (bullet != nullptr) {
        if (Bullet* shot = bullet->gameObject()->GetComponent<Bullet>()) {
            shot->TakeBack();
        }
    }
    _bulletTransformList.erase(_bulletTransformList.begin());
}

bool PlayerController::ReadPointer(engine::Vector3& worldPosition) const {
    engine::Vector3 screen;
    bool down = false;
    if (engine::Input::touchCount() > 0) {
        const engine::Vector2 p = engine::Input::GetTouch(0).position;
        screen = {p.x, p.y, 0.0f};
        down = true;
    } else if (engine::Input::GetMouseButton(0)) {
        screen = engine::Input::mousePosition();
        screen.z = 0.0f;
        down = true;
    }
    if (down) {
        worldPosition = _mainCamera ? _mainCamera->ScreenToWorldPoint(screen) : screen;
        return true;
    }
    // Desktop play: space is the finger, the arrows (or A/D) move its target.
    using engine::KeyCode;
    const bool left =
        engine::Input::GetKey(KeyCode::LeftArrow) || engine::Input::GetKey(KeyCode::A);
    const bool right =
        engine::Input::GetKey(KeyCode::RightArrow) || engine::Input::GetKey(KeyCode::D);
    worldPosition = _dragCurrentPosition;
    if (left != right) {
        worldPosition.x =
            transform()->position().x + (right ? _keyboardSteerDistance : -_keyboardSteerDistance);
    }
    return engine::Input::GetKey(KeyCode::Space);
}

void PlayerController::UpdatePointer() {
    engine::Vector3 pointer;
    const bool down = ReadPointer(pointer);
    // Arrow keys steer with the finger up too.
    _dragCurrentPosition = pointer;
    if (!down) {
        if (_touchingScreen && IsFiring(_gunState)) {
            _reloadTimer = 0.0f;
            SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr,
                     false);
        }
        _touchingScreen = false;
        return;
    }
    if (!_touchingScreen && IsFiring(_gunState)) {
        SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr,
                 true);
    }
    _touchingScreen = true;
}

void PlayerController::DrainShield() {
    if (_shieldState != WeaponState::Active) {
        return;
    }
    if (_shieldCapacity <= 0.0f) {
        _shieldState = WeaponState::Recharging;
        SetShown(_shieldObject.get(), false);
    }
    _shieldCapacity -= engine::Time::deltaTime();
}

void PlayerController::ReloadWhileEmpty() {
    if (_gunState != WeaponState::Recharging) {
        return;
    }
    _reloadTimer += engine::Time::deltaTime() * (_onGround ? _groundedReloadMultiplier : 1.0f);
    SetKnob(_reloadProgressKnobTransform.get(), _reloadTimer / _currentGun.ReloadTime);
    if (_reloadTimer <= _currentGun.ReloadTime) {
        return;
    }
    if (_shotsRemaining >= _currentGun.ClipSize - 1 ||
        _currentGun.GunReloadType == ShopItemData::ReloadType::Clip) {
        PlaySound(SoundEffectType::Reload);
        _gunState = WeaponState::Ready;
        _shotsRemaining = _currentGun.ClipSize;
        SetKnob(_clipProgressKnobTransform.get(), _reloadTimer / _currentGun.ReloadTime);
        SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr,
                 false);
        SetReloadBarColor(engine::Color::white());
    } else {
        ++_shotsRemaining;
        SetKnob(_clipProgressKnobTransform.get(),
                static_cast<float>(_shotsRemaining) / static_cast<float>(_currentGun.ClipSize));
    }
    _reloadTimer = 0.0f;
    _shotTimer = _currentGun.TimeBetweenShots;
}

void PlayerController::Steer() {
    engine::Transform* self = transform();
    const engine::Vector3 position = self->position();
    _moveTowardX = _dragCurrentPosition.x - position.x;
    const float dt = engine::Time::deltaTime();
    if (_moveTowardX > -SteeringDeadZone && _moveTowardX < SteeringDeadZone) {
        _moveTowardX = 0.0f;
        SetMoving(false);
        return;
    }
    float step = 0.0f;
    if (_moveTowardX > maxHorizontalSpeed || _moveTowardX < -maxHorizontalSpeed) {
        // The full 3D direction: height and the camera plane's depth both shorten its x.
        const engine::Vector3 toward = _dragCurrentPosition - position;
        const float length = toward.magnitude();
        step = (length > 0.0f ? toward.x / length : 0.0f) * maxHorizontalSpeed * dt;
    } else {
        step = _moveTowardX * _moveSpeedMultiplier.x * dt;
    }
    self->set_position({position.x + step, position.y, position.z});
    SetMoving(true);
}

void PlayerController::TrackDepth() {
    _cachedYPos = transform()->position().y;
    if (_cachedYPos >= _depthReachedThisRun) {
        return;
    }
    _depthReachedThisRun = _cachedYPos;
    if (engine::Text* label = _depthCounter.get()) {
        const int metres =
            engine::Mathf::RoundToInt(-(_cachedYPos + _depthReachedBeforeGameContinue));
        label->set_text(GameController::NumberToStringCommaNumber(metres) + "m");
    }
}

void PlayerController::PayMilestone() {
    if (_cachedYPos >= _nextMilestoneToPass) {
        return;
    }
    if (GameController* game = GameController::Instance()) {
        game->AddScore(MilestoneScore, 1.0f);
    }
    _nextMilestoneToPass -= MilestoneSpacing;
    engine::Text* label = _depthCounter.get();
    const SpriteAsset* sprites = Sprites();
    if (label != nullptr && sprites != nullptr) {
        engine::DOKill(label);
        label->set_color(sprites->ButtonColor);
        engine::DOColor(label, engine::Color::white(), 0.5f);
    }
}

void PlayerController::PointerHeldSteps() {
    if (engine::Transform* sprite = _animatorTransform.get()) {
        if (_moveTowardX > FacingThreshold) {
            sprite->set_localScale({1.0f, 1.0f, 1.0f});
        } else if (_moveTowardX < -FacingThreshold) {
            sprite->set_localScale(_facingLeft);
        }
    }
    SetShown(_gunObject.get(), !(_onGround && std::fabs(_moveTowardX) > FacingThreshold));
    const float dt = engine::Time::deltaTime();

    if (_shieldState == WeaponState::Recharging) {
        if (_shieldCapacity >= _shieldMaxCapacity) {
            _shieldState = WeaponState::Ready;
        } else {
            _shieldCapacity += ShieldRechargeRate * dt;
        }
    }

    if (IsFiring(_gunState)) {
        _gunState = WeaponState::Active;
        _reloadTimer += dt * (_onGround ? HeldGroundedReloadMultiplier : 1.0f);
        SetKnob(_reloadProgressKnobTransform.get(), _reloadTimer / _currentGun.ReloadTime);
        if (_reloadTimer > _currentGun.ReloadTime) {
            if (_shotsRemaining >= _currentGun.ClipSize - 1 ||
                _currentGun.GunReloadType == ShopItemData::ReloadType::Clip) {
                _gunState = WeaponState::Ready;
                _shotsRemaining = _currentGun.ClipSize;
                SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject()
                                                   : nullptr,
                         false);
                SetKnob(_clipProgressKnobTransform.get(), _reloadTimer / _currentGun.ReloadTime);
            } else {
                ++_shotsRemaining;
                SetKnob(_clipProgressKnobTransform.get(),
                        static_cast<float>(_shotsRemaining) /
                            static_cast<float>(_currentGun.ClipSize));
            }
            _reloadTimer = 0.0f;
            _shotTimer = _currentGun.TimeBetweenShots;
        }
    }

    if (_shotTimer < _currentGun.TimeBetweenShots) {
        _shotTimer += dt;
    }
}

void PlayerController::PointerReleasedSteps() {
    if (_shieldState == WeaponState::Ready) {
        _shieldState = WeaponState::Active;
        SetShown(_shieldObject.get(), true);
    }
    if (_gunState == WeaponState::Recharging) {
        return;
    }
    if (_shotsRemaining < 1) {
        _gunState = WeaponState::Recharging;
        _reloadTimer = 0.0f;
        SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr,
                 true);
        SetReloadBarColor(ReloadBarEmptyColor);
        return;
    }
    _shotTimer += engine::Time::deltaTime();
    if (_gunState == WeaponState::CustomSubState) {
        if (_shotTimer >= _currentGun.TimeBetweenBursts) {
            PlaySound(SoundEffectType::Shoot);
            FireBullet(static_cast<float>(engine::Random::Range(-10, 10)));
            _shotTimer = 0.0f;
            ++_burstCounter;
        }
        if (_burstCounter >= _currentGun.BurstSize) {
            _gunState = WeaponState::Active;
        }
        return;
    }
    if (_shotTimer < _currentGun.TimeBetweenShots) {
        return;
    }
    if (_currentGun.BurstSize > 0) {
        _gunState = WeaponState::CustomSubState;
        _burstCounter = 0;
    } else {
        _gunState = WeaponState::Active;
    }
    PlaySound(SoundEffectType::Shoot);
    --_shotsRemaining;
    SetKnob(_clipProgressKnobTransform.get(),
            static_cast<float>(_shotsRemaining) / static_cast<float>(_currentGun.ClipSize));
    SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr, false);
    FireBullet(static_cast<float>(engine::Random::Range(-5, 5)));
    Recoil();
    SetGrounded(false);
    _shotTimer = 0.0f;
    _reloadTimer = 0.0f;
}

// ---- Physics step and contacts ----

void PlayerController::FixedUpdate() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->PlayingGame() || _playerCharacterWaitingForFirstInput) {
        return;
    }
    SetShown(_gunObject.get(), true);
    engine::Rigidbody2D* body = _body.get();
    if (body == nullptr) {
        return;
    }
    engine::Vector2 velocity = body->velocity();
    if (_onGround && velocity.y != 0.0f) {
        SetGrounded(false);
    } else if (velocity.y == 0.0f && !_onGround) {
        SetGrounded(true);
    }
    if (velocity.y > _maxDownwardSpeed) {
        velocity = velocity - _downwardVelocityIncrease;
        body->set_velocity(velocity);
    }
    if (velocity.x != 0.0f) {
        body->set_velocity({0.0f, velocity.y});
    }
}

void PlayerController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other == nullptr) {
        return;
    }
    if (other->CompareTag("Death")) {
        TakeDamage(1);
        return;
    }
    // The body and the hit box both meet a coin in the same step: the first one takes it.
    if (!other->CompareTag("Collect") || !other->gameObject()->activeInHierarchy()) {
        return;
    }
    other->gameObject()->SetActive(false);
    PlaySound(SoundEffectType::GameCoin);
    PoolController* pools = PoolController::Instance();
    engine::GameObject* coin = pools != nullptr ? pools->GetPooledObject(PoolType::Coin) : nullptr;
    if (coin == nullptr) {
        return;
    }
    coin->SetActive(true);
    engine::Transform* coinTransform = coin->transform();
    coinTransform->SetParent(_uiCoinHolder.get());
    if (_mainCamera) {
        const engine::Vector3 screen = _mainCamera->WorldToScreenPoint(transform()->position());
        coinTransform->set_position(engine::Canvas::ScreenToWorldPoint(screen));
    }
    coinTransform->set_localScale({1.0f, 1.0f, 1.0f});
    _coinTransformList.push_back(coinTransform);
}

void PlayerController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider != nullptr && collision.collider->CompareTag("Floor")) {
        SetGrounded(true);
    }
}

// ---- Tasks ----

engine::Task PlayerController::WaitForShopButtonClickBeforePlaying() {
    co_await engine::WaitForSeconds{_waitForShopCheckDelay};
    if (_playerCharacterWaitingForFirstInput) {
        co_return;
    }
    WorldController* world = WorldController::Instance();
    if (world != nullptr) {
        world->ToggleRoomDetails(true);
    }
    if (engine::Rigidbody2D* body = _body.get()) {
        body->set_velocity({0.0f, 3.0f * _knockbackMultiplier});
    }
    if (engine::Transform* platform = _startingPlatformTransform.get()) {
        _spawnPlatformMoveTween = engine::DOMoveY(platform, PlatformLiftHeight, PlatformLiftSeconds)
                                      .SetEase(engine::Ease::InCubic);
    }
    if (world != nullptr) {
        world->InputStartGame();
    }
    ShowLiveGunDisplay();
}

engine::Task PlayerController::PlayHurtAnimation() {
    _playingHurtAnimation = true;
    SetHurt(true);
    co_await engine::WaitForSeconds{_hurtTaskSeconds};
    SetHurt(false);
    _playingHurtAnimation = false;
}

// ---- Interfaces ----

void PlayerController::SetGameState(GameStateType newGameState) {
    const WorldController* world = WorldController::Instance();
    const GameStateType previous = world != nullptr ? world->GameState() : newGameState;
    engine::Transform* self = transform();
    switch (newGameState) {
    case GameStateType::GameNotPlaying:
        CreditCoinsInFlight();
        StopBody();
        self->set_position(_playerStartPosition);
        SetShown(_shieldObject.get(), false);
        _playerCharacterWaitingForFirstInput = true;
        HideWeaponDisplay();
        if (previous != GameStateType::GameNotPlaying) {
            MoveCamera(PlayFraming());
            _cameraMenuPanTween.Kill();
            if (_mainCameraTransform) {
                _cameraMenuPanTween =
                    engine::DOMove(_mainCameraTransform.get(), MenuFraming(), CameraPanSeconds);
            }
        }
        PutOnStartPlatform();
        ShowHearts(false);
        break;
    case GameStateType::GameStartAnimation: {
        CreditCoinsInFlight();
        self->set_position(_playerStartPosition);
        LoadGun();
        MoveCamera(MenuFraming());
        _cameraMenuPanTween.Kill();
        if (_mainCameraTransform) {
            _cameraMenuPanTween =
                engine::DOMove(_mainCameraTransform.get(), PlayFraming(), CameraPanSeconds);
        }
        _depthReachedBeforeGameContinue = 0.0f;
        _depthReachedThisRun = 0.0f;
        _nextMilestoneToPass = MilestoneSpacing;
        if (engine::Text* label = _depthCounter.get()) {
            label->set_text("0m");
        }
        SaveGameController* save = SaveGameController::Instance();
        const int32_t level = save != nullptr ? save->SaveGameData().CurrentLevel : 1;
        const size_t band = level <= 9 ? 0 : (level < 75 ? 1 : 2);
        if (band < _maxDownwardSpeedArray.size()) {
            _maxDownwardSpeed = _maxDownwardSpeedArray[band];
        }
        CommonReset();
        break;
    }
    case GameStateType::GameContinueAnimation:
        self->set_position(_playerStartPosition);
        _cameraMenuPanTween.Kill();
        MoveCamera(MenuFraming());
        _depthReachedBeforeGameContinue = _depthReachedThisRun;
        _depthReachedThisRun = 0.0f;
        CommonReset();
        break;
    case GameStateType::GameContinue:
        ShowLiveGunDisplay();
        break;
    default:
        break;
    }
}

void PlayerController::PanAwayFromGameplay(bool panAway) {
    engine::Transform* camera = _mainCameraTransform.get();
    if (panAway) {
        _cameraMenuPanTween.Kill();
        if (camera != nullptr) {
            _cameraMenuPanTween =
                engine::DOMove(camera, _cameraOffscreenPosition, CameraPanSeconds);
        }
        return;
    }
    const WorldController* world = WorldController::Instance();
    if (world != nullptr && world->GameState() == GameStateType::GameStart) {
        return;
    }
    _cameraMenuPanTween.Kill();
    if (camera != nullptr) {
        _cameraMenuPanTween = engine::DOMove(camera, MenuFraming(), CameraPanSeconds);
    }
}

void PlayerController::ToggleShop(bool setShopActive) {
    if (!setShopActive) {
        LoadGun();
        _playerCharacterWaitingForFirstInput = true;
        return;
    }
    StopBody();
    transform()->set_position(_playerStartPosition);
    _playerCharacterWaitingForFirstInput = true;
    PutOnStartPlatform();
    if (WorldController* world = WorldController::Instance()) {
        world->ToggleRoomDetails(false);
    }
}

void PlayerController::EquipShopItem() {
    const ShopItemData* gun = EquippedGun();
    if (gun != nullptr && _gunSprite) {
        _gunSprite->set_sprite(gun->Sprite);
    }
}

void PlayerController::TakeDamage(int32_t /*damage*/) {
    if (_playingHurtAnimation || _shieldState == WeaponState::Active) {
        return;
    }
    --_currentHealth;
    StopTask(_hurtTask);
    _hurtTask = StartTask(PlayHurtAnimation());
    RefreshHearts();
    if (_currentHealth > 0) {
        PlaySound(SoundEffectType::Hurt);
        return;
    }
    PlaySound(SoundEffectType::Die);
    if (WorldController* world = WorldController::Instance()) {
        world->GameOver();
    }
}

// ---- Gun, shield and hearts ----

void PlayerController::LoadGun() {
    if (const ShopItemData* gun = EquippedGun()) {
        _currentGun = *gun;
    }
    if (_gunSprite) {
        _gunSprite->set_sprite(_currentGun.Sprite);
    }
    _currentKnockbackPerShot = _currentGun.KnockbackPerShot * _knockbackMultiplier;
}

void PlayerController::ResetWeapons() {
    _shieldState = WeaponState::Ready;
    _shieldCapacity = _shieldMaxCapacity;
    _shotsRemaining = _currentGun.ClipSize;
    _reloadTimer = 0.0f;
    _gunState = WeaponState::Ready;
    _shotTimer = _currentGun.TimeBetweenShots;
    SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr, false);
    SetKnob(_clipProgressKnobTransform.get(),
            static_cast<float>(_shotsRemaining) / static_cast<float>(_currentGun.ClipSize));
    _currentHealth = _maxHealth;
}

void PlayerController::ShowLiveGunDisplay() {
    SetShown(_clipProgressKnobSprite ? _clipProgressKnobSprite->gameObject() : nullptr, true);
    SetShown(_reloadProgressBarSprite ? _reloadProgressBarSprite->gameObject() : nullptr, true);
    SetKnob(_clipProgressKnobTransform.get(), 1.0f);
}

void PlayerController::HideWeaponDisplay() {
    SetShown(_reloadProgressBarSprite ? _reloadProgressBarSprite->gameObject() : nullptr, false);
    SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr, false);
    SetShown(_clipProgressKnobSprite ? _clipProgressKnobSprite->gameObject() : nullptr, false);
}

void PlayerController::Recoil() {
    engine::Rigidbody2D* body = _body.get();
    if (body == nullptr) {
        return;
    }
    engine::Vector2 velocity = body->velocity();
    if (velocity.y < 0.0f) {
        velocity = {0.0f, 0.0f};
    }
    const float kick = _onGround && _currentKnockbackPerShot < MinimumGroundKnockback
                           ? MinimumGroundKnockback
                           : _currentKnockbackPerShot;
    body->set_velocity({velocity.x, velocity.y + kick});
}

void PlayerController::FireBullet(float spreadDegrees) {
    PoolController* pools = PoolController::Instance();
    engine::GameObject* bullet =
        pools != nullptr ? pools->GetPooledObject(PoolType::Bullet) : nullptr;
    if (bullet == nullptr) {
        return;
    }
    engine::Transform* bulletTransform = bullet->transform();
    bulletTransform->set_position(transform()->position());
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
    _bulletTransformList.push_back(bulletTransform);
}

void PlayerController::SetKnob(engine::Transform* knob, float fraction) {
    _reloadKnobCachedPosition.x = fraction * MaxReloadPositionX;
    if (knob != nullptr) {
        knob->set_localPosition(_reloadKnobCachedPosition);
    }
}

void PlayerController::SetReloadBarColor(engine::Color color) {
    if (engine::SpriteRenderer* bar = _reloadProgressBarSprite.get()) {
        bar->set_color(color);
    }
}

void PlayerController::ShowHearts(bool shown) {
    for (const auto& heart : _heartSpriteArray) {
        if (engine::SpriteRenderer* h = heart.get()) {
            SetShown(h->gameObject(), shown);
        }
    }
}

void PlayerController::RefreshHearts() {
    const SpriteAsset* sprites = Sprites();
    for (size_t i = 0; i < _heartSpriteArray.size(); ++i) {
        engine::SpriteRenderer* heart = _heartSpriteArray[i].get();
        if (heart == nullptr || sprites == nullptr) {
            continue;
        }
        const bool filled = static_cast<int32_t>(i) < _currentHealth;
        heart->set_sprite(filled ? sprites->HeartFilled : sprites->HeartEmpty);
    }
}

void PlayerController::SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

// ---- Shared steps ----

void PlayerController::CommonReset() {
    ResetWeapons();
    StopBody();
    _playerCharacterWaitingForFirstInput = true;
    PutOnStartPlatform();
    _playingHurtAnimation = false;
    SetShown(_reloadProgressKnobSprite ? _reloadProgressKnobSprite->gameObject() : nullptr, false);
    SetReloadBarColor(engine::Color::white());
    _cachedYPos = transform()->position().y;
    RefreshHearts();
    ShowHearts(true);
}

void PlayerController::PutOnStartPlatform() {
    _spawnPlatformMoveTween.Kill();
    if (engine::Transform* platform = _startingPlatformTransform.get()) {
        platform->set_position(transform()->position());
    }
    SetGrounded(true);
    SetHurt(false);
    SetMoving(false);
}

void PlayerController::CreditCoinsInFlight() {
    if (!_coinTransformList.empty()) {
        if (GameController* game = GameController::Instance()) {
            game->AddCoin(static_cast<int32_t>(_coinTransformList.size()), 0.0f);
        }
    }
    _coinTransformList.clear();
}

void PlayerController::StopBody() {
    if (engine::Rigidbody2D* body = _body.get()) {
        body->set_velocity({0.0f, 0.0f});
    }
}

engine::Vector3 PlayerController::PlayFraming() const {
    return {0.0f, transform()->position().y + _cameraOffset.y, _cameraOffset.z};
}

engine::Vector3 PlayerController::MenuFraming() const {
    engine::Vector3 framing = PlayFraming();
    framing.y += MenuCameraRaise;
    return framing;
}

void PlayerController::MoveCamera(engine::Vector3 position) {
    if (engine::Transform* camera = _mainCameraTransform.get()) {
        camera->set_position(position);
    }
}

void PlayerController::SetGrounded(bool grounded) {
    _onGround = grounded;
    _animGrounded = grounded;
    if (engine::Animator* animator = _characterAnimator.get()) {
        animator->SetBool("Grounded", grounded);
    }
}

void PlayerController::SetMoving(bool moving) {
    _animMoving = moving;
    if (engine::Animator* animator = _characterAnimator.get()) {
        animator->SetBool("Moving", moving);
    }
}

void PlayerController::SetHurt(bool hurt) {
    _animHurt = hurt;
    if (engine::Animator* animator = _characterAnimator.get()) {
        animator->SetBool("Hurt", hurt);
    }
}

void PlayerController::PlaySound(SoundEffectType type) const {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(type);
    }
}

template <>
void engine::ComponentRegistration<PlayerController>::Describe(TypeBuilder<PlayerController>& b) {
    b.Field("_inputBlockLayer", &PlayerController::_inputBlockLayer)
        .Field("_uiCoinHolder", &PlayerController::_uiCoinHolder)
        .Field("_depthCounter", &PlayerController::_depthCounter)
        .Field("_startingPlatformTransform", &PlayerController::_startingPlatformTransform)
        .Field("_characterAnimator", &PlayerController::_characterAnimator)
        .Field("_gunObject", &PlayerController::_gunObject)
        .Field("_reloadProgressBarSprite", &PlayerController::_reloadProgressBarSprite)
        .Field("_clipProgressKnobSprite", &PlayerController::_clipProgressKnobSprite)
        .Field("_reloadProgressKnobSprite", &PlayerController::_reloadProgressKnobSprite)
        .Field("_shieldObject", &PlayerController::_shieldObject)
        .Field("_heartSpriteArray", &PlayerController::_heartSpriteArray)
        .Field("_moveSpeedMultiplier", &PlayerController::_moveSpeedMultiplier)
        .Field("maxHorizontalSpeed", &PlayerController::maxHorizontalSpeed)
        .Field("_downwardVelocityIncrease", &PlayerController::_downwardVelocityIncrease)
        .Field("_maxDownwardSpeedArray", &PlayerController::_maxDownwardSpeedArray)
        .Field("_knockbackMultiplier", &PlayerController::_knockbackMultiplier)
        .Field("_facingLeft", &PlayerController::_facingLeft)
        .Field("_cameraOffscreenPosition", &PlayerController::_cameraOffscreenPosition)
        .Field("_waitForShopCheckDelay", &PlayerController::_waitForShopCheckDelay)
        .Field("_groundedReloadMultiplier", &PlayerController::_groundedReloadMultiplier)
        .Field("_bulletSpeed", &PlayerController::_bulletSpeed)
        .Field("_shieldMaxCapacity", &PlayerController::_shieldMaxCapacity)
        .Field("_maxHealth", &PlayerController::_maxHealth)
        .Field("_hurtTaskSeconds", &PlayerController::_hurtTaskSeconds)
        .Field("_keyboardSteerDistance", &PlayerController::_keyboardSteerDistance)
        .Check("_maxDownwardSpeedArray", [](const PlayerController& p) {
            return p._maxDownwardSpeedArray.size() == 3 ? std::string()
                                                        : std::string("expected three caps");
        });
}
DEEPSHOT_REGISTER(PlayerController);
