// The character's frame and physics steps, its state reactions, the first-tap task, the camera,
// depth and coins, and the hits it takes; the frame step drives the gun, shield and hearts.
#include "game/player/PlayerController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/presentation/PoolController.h"
#include "game/save/Preferences.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <cmath>
#include <string>

using GameStateType = WorldController::GameStateType;
using SoundEffectType = AudioController::SoundEffectType;
using PoolType = PoolController::PoolType;

namespace {

// Gives a null pointer when there is no asset controller, so the caller has to test the result
// before reading a colour from it.
const SpriteAsset* Sprites() {
    const AssetController* assets = AssetController::Instance();
    return assets != nullptr ? &assets->SpriteAsset() : nullptr;
}

} // namespace

// The gun, shield and hearts get their scene references before the instance is claimed. A second
// controller that fails the claim stops there, so it neither moves the camera nor reaches the
// gun's Create.
void PlayerController::Awake() {
    _gun.Setup(_gunObject, _reloadProgressBarSprite, _clipProgressKnobSprite,
               _reloadProgressKnobSprite, _groundedReloadMultiplier, _bulletSpeed);
    _shield.Setup(_shieldObject, _shieldMaxCapacity);
    _hearts.Setup(_heartSpriteArray, _maxHealth);
    if (!ClaimInstance(this)) {
        return;
    }
    engine::Transform* self = transform();
    _playerStartPosition = self->position();
    _cachedYPos = _playerStartPosition.y;
    // Without an animator the character's own transform takes its place, and turning left then
    // mirrors the whole object instead of just the sprite.
    _animatorTransform = _characterAnimator ? _characterAnimator->transform() : self;
    if (engine::Camera* camera = engine::Camera::main()) {
        _mainCamera = camera;
        _mainCameraTransform = camera->transform();
        // The offset has to be measured before the first MoveCamera, because both framings are
        // built from it. With the camera at y 2 and the character at y 0 the offset is 2, and the
        // menu framing puts the camera at 3.2.
        _cameraOffset = camera->transform()->position() - _playerStartPosition;
        _cameraOffscreenPosition.z = _cameraOffset.z;
        MoveCamera(MenuFraming());
    }
    _gun.Create(_knockbackMultiplier);
}

void PlayerController::Start() {
    // Made for the pools' sizes here, not while shooting and collecting; the bullet pool grows
    // under long bursts, so its list has room for twice the pool.
    const PoolController* pools = PoolController::Instance();
    // Without a pool controller the gun is told 0, and the coin list simply grows as coins are
    // added.
    _gun.Start(pools != nullptr ? 2 * pools->Amount(PoolType::Bullet) : 0);
    if (pools != nullptr) {
        _coinTransformList.reserve(pools->Amount(PoolType::Coin));
        if (engine::Transform* holder = _uiCoinHolder.get()) {
            holder->ReserveChildren(holder->children().size() + pools->Amount(PoolType::Coin));
        }
    }
    // Until this line runs the body reference is empty. StopBody, Recoil, FixedUpdate and the
    // first-tap task test it, so a state change that arrives earlier just skips the velocity
    // change.
    _body = GetComponent<engine::Rigidbody2D>();
}

// ---- Frame step ----

void PlayerController::Update() {
    // The frame that takes the first tap ends here, so the same press is not also handled as
    // steering or as the start of a held reload until the next frame.
    if (FirstTap()) {
        return;
    }
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->PlayingGame()) {
        return;
    }
    FlyCoins();
    MoveCamera(PlayFraming());
    // TrackDepth runs later in the step, so the height passed here is the one stored in the
    // previous frame or by CommonReset.
    _gun.CleanUpBullets(_cachedYPos);
    // The pointer must be read before Steer, which turns the target into _moveTowardX. The held
    // steps at the end then use that value for facing and for hiding the gun.
    UpdatePointer();
    const float dt = engine::Time::deltaTime();
    _shield.Drain(dt);
    _gun.ReloadWhileEmpty(_onGround, dt);
    Steer();
    TrackDepth();
    PayMilestone();
    // A finger that is up means shield and shooting, but not before the first tap: without the
    // waiting test an untouched start screen would run the released steps and could fire.
    if (_touchingScreen) {
        PointerHeldSteps();
    } else if (!_playerCharacterWaitingForFirstInput) {
        PointerReleasedSteps();
    }
}

// Returns true just in the frame that ends the wait. It needs the game screen to be showing and
// the world to be in GameStart or GameContinue; otherwise the wait goes on and Update continues
// with its own checks.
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
        // Only a touch that begins in this frame counts, so a finger already resting on the screen
        // when the wait begins does not start the run.
        tapped = engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    } else {
        tapped = engine::Input::GetMouseButtonDown(0);
    }
    if (tapped) {
        engine::Vector3 pointer;
        ReadPointer(pointer);
        _dragCurrentPosition = pointer;
        // A press over a collider on the input block layer belongs to that object and leaves the
        // character waiting. The steering target has already moved to the press by then.
        if (engine::Physics2D::OverlapPoint(pointer, _inputBlockLayer) != nullptr) {
            return false;
        }
    } else if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        return false;
    }
    _playerCharacterWaitingForFirstInput = false;
    // The run does not start yet: the task waits a moment first, and opening the shop meanwhile
    // sets the waiting flag again, which cancels the start.
    StartTask(WaitForShopButtonClickBeforePlaying());
    return true;
}

void PlayerController::FlyCoins() {
    engine::Transform* holder = _uiCoinHolder.get();
    GameController* game = GameController::Instance();
    PoolController* pools = PoolController::Instance();
    const float dt = engine::Time::deltaTime();
    // The index moves on only when the coin stays in the list. After an erase the next coin has
    // slid into the same place and would be skipped by an increment.
    for (size_t i = 0; i < _coinTransformList.size();) {
        engine::Transform* coin = _coinTransformList[i].get();
        if (coin == nullptr || holder == nullptr) {
            ++i;
            continue;
        }
        // Each frame covers a share of the remaining distance, so coins start fast and slow down
        // near the holder. At 0.02 seconds a frame the share is 0.02 * 2 = 4 percent: a coin 100
        // units away moves 4, then 3.84.
        coin->set_position(coin->position() +
                           (holder->position() - coin->position()) * (dt * CoinFlightRate));
        const engine::Vector3 local = coin->localPosition();
        // Local position is measured from the holder, the coin's parent. The easing never quite
        // reaches zero, so arrival means both axes are above -10: (-8, -9) has arrived, (-8, -30)
        // has not. The coin is credited here, not when it is picked up.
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

// A touch wins over the mouse, and both win over the keys. With nothing pressed it returns false
// but still fills worldPosition with the last target, so callers can use the position either way.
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
    // Left and right held together cancel out and leave the target where it was. With the default
    // distance of 2, a character at x 1 with right held gets a target at x 3, and the target keeps
    // its lead as the character moves.
    if (left != right) {
        worldPosition.x =
            transform()->position().x + (right ? _keyboardSteerDistance : -_keyboardSteerDistance);
    }
    return engine::Input::GetKey(KeyCode::Space);
}

void PlayerController::UpdatePointer() {
    engine::Vector3 pointer;
    const bool down = ReadPointer(pointer);
    // Space also counts as down but has no position of its own, so it must not enter relative
    // steering, which measures how far a real pointer has moved.
    const bool fingerOrMouse =
        down && (engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0));
    // Relative steering: the target moves as the finger moves, from the character's place when
    // it touched, so the finger need not cover the character.
    if (fingerOrMouse && Preferences::Current().RelativeSteering) {
        if (!_relativeSteeringHeld) {
            _relativeSteeringHeld = true;
            _relativePointerStartX = pointer.x;
            _relativeCharacterStartX = transform()->position().x;
        }
        // A finger that lands at x 3 while the character is at x -1 gives a target of -1, so
        // nothing jumps. Sliding the finger to 3.5 makes the target -0.5.
        pointer.x = _relativeCharacterStartX + (pointer.x - _relativePointerStartX);
    } else {
        _relativeSteeringHeld = false;
    }
    // Arrow keys steer with the finger up too.
    _dragCurrentPosition = pointer;
    if (!down) {
        // The gun hears about a press or a release only when it changes. _touchingScreen holds the
        // previous frame's answer, so it must be updated after these tests, not before.
        if (_touchingScreen) {
            _gun.ReleaseHeldReload();
        }
        _touchingScreen = false;
        return;
    }
    if (!_touchingScreen) {
        _gun.BeginHeldReload();
    }
    _touchingScreen = true;
}

// Moves the character by setting its position rather than its velocity; FixedUpdate clears
// sideways velocity. The target outlives the touch, so the character goes on toward the last one
// after the finger lifts.
void PlayerController::Steer() {
    engine::Transform* self = transform();
    const engine::Vector3 position = self->position();
    _moveTowardX = _dragCurrentPosition.x - position.x;
    const float dt = engine::Time::deltaTime();
    // Within a quarter unit of the target the gap is treated as zero, which stops the character
    // from trembling around it. PointerHeldSteps then sees 0 and keeps the current facing.
    if (_moveTowardX > -SteeringDeadZone && _moveTowardX < SteeringDeadZone) {
        _moveTowardX = 0.0f;
        SetMoving(false);
        return;
    }
    float step = 0.0f;
    // With the defaults, a gap over 4 units moves at up to 4 units per second along the direction.
    // A smaller gap closes at four times its size per second: 2 units away in a 0.02 second frame
    // gives 2 * 4 * 0.02 = 0.16.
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
    // Only a new lowest point goes further, so a hop upward never lowers the counter. The record
    // starts at 0, and heights above that do not count.
    if (_cachedYPos >= _depthReachedThisRun) {
        return;
    }
    _depthReachedThisRun = _cachedYPos;
    if (engine::Text* label = _depthCounter.get()) {
        // Heights are negative going down, so the sum is negated for display. At y -12.4 after a
        // first part that ended at -100, the label shows 112m.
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
        // A fade still running from an earlier milestone would keep overwriting the colour set on
        // the next line, so it is stopped first.
        engine::DOKill(label);
        label->set_color(sprites->ButtonColor);
        engine::DOColor(label, engine::Color::white(), 0.5f);
    }
}

void PlayerController::PointerHeldSteps() {
    if (engine::Transform* sprite = _animatorTransform.get()) {
        // Steer leaves either 0 or a gap of at least the dead zone, so a character that has
        // reached its target matches neither case and goes on facing the way it last moved.
        if (_moveTowardX > FacingThreshold) {
            sprite->set_localScale({1.0f, 1.0f, 1.0f});
        } else if (_moveTowardX < -FacingThreshold) {
            sprite->set_localScale(_facingLeft);
        }
    }
    // The gun is hidden while the character runs on the ground. FixedUpdate shows it again on its
    // own step, so this has to be decided anew every frame the pointer is held.
    _gun.SetGunShown(!(_onGround && std::fabs(_moveTowardX) > FacingThreshold));
    const float dt = engine::Time::deltaTime();
    _shield.Recharge(dt);
    _gun.PointerHeld(_onGround, dt);
}

void PlayerController::PointerReleasedSteps() {
    _shield.Raise();
    if (_gun.PointerReleased(transform()->position(), engine::Time::deltaTime())) {
        // Recoil must come before the grounded flag is cleared, because it reads the flag to
        // decide whether the shot gets the minimum hop.
        Recoil();
        SetGrounded(false);
    }
}

// ---- Physics step and contacts ----

void PlayerController::FixedUpdate() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->PlayingGame() || _playerCharacterWaitingForFirstInput) {
        return;
    }
    _gun.SetGunShown(true);
    engine::Rigidbody2D* body = _body.get();
    if (body == nullptr) {
        return;
    }
    engine::Vector2 velocity = body->velocity();
    // Vertical velocity of exactly zero is the ground test. Walking off a ledge clears the flag on
    // the first step with any vertical speed, and standing still sets it again without a new floor
    // contact.
    if (_onGround && velocity.y != 0.0f) {
        SetGrounded(false);
    } else if (velocity.y == 0.0f && !_onGround) {
        SetGrounded(true);
    }
    // The cap is negative, so "greater than" means falling slower than allowed. The last addition
    // may pass it a little: with a cap of -9 and steps of 0.4, -8.8 becomes -9.2, and after that
    // nothing is added.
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
    // Switching the room coin off at once is what makes the activeInHierarchy test above reject
    // the second contact. A separate pooled coin then flies to the counter, and FlyCoins pays for
    // it on arrival.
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
        // The character lives in world space and the flying coin in the canvas, so the position
        // goes through screen coordinates to make the coin appear to leave the character.
        coinTransform->set_position(engine::Canvas::ScreenToWorldPoint(screen));
    }
    coinTransform->set_localScale({1.0f, 1.0f, 1.0f});
    _coinTransformList.push_back(coinTransform);
}

void PlayerController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Grounds the character at the moment of contact, without waiting for the next physics step to
    // find a vertical velocity of zero.
    if (collision.collider != nullptr && collision.collider->CompareTag("Floor")) {
        SetGrounded(true);
    }
}

// ---- Tasks ----

engine::Task PlayerController::WaitForShopButtonClickBeforePlaying() {
    co_await engine::WaitForSeconds{_waitForShopCheckDelay};
    // The flag was cleared by FirstTap. If it is set again after the delay, the shop was opened or
    // the state was reset in between, and this tap must not start the run.
    if (_playerCharacterWaitingForFirstInput) {
        co_return;
    }
    WorldController* world = WorldController::Instance();
    if (world != nullptr) {
        world->ToggleRoomDetails(true);
    }
    if (engine::Rigidbody2D* body = _body.get()) {
        // The opening hop is 3 * 2 = 6 units per second upward with the default multiplier.
        body->set_velocity({0.0f, 3.0f * _knockbackMultiplier});
    }
    if (engine::Transform* platform = _startingPlatformTransform.get()) {
        // The handle is kept so that PutOnStartPlatform can stop the lift; otherwise a quick
        // restart would see the platform rise away from under the character.
        _spawnPlatformMoveTween = engine::DOMoveY(platform, PlatformLiftHeight, PlatformLiftSeconds)
                                      .SetEase(engine::Ease::InCubic);
    }
    if (world != nullptr) {
        world->InputStartGame();
    }
    _gun.ShowLiveDisplay();
}

// While the flag is set TakeDamage ignores hits, so the wait is also the length of the protection
// after a hit.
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
    // The world still holds the old state here, which is how a return from play is told from a
    // repeated GameNotPlaying. Without a world both count as the same state, and no pan is made.
    const GameStateType previous = world != nullptr ? world->GameState() : newGameState;
    engine::Transform* self = transform();
    switch (newGameState) {
    case GameStateType::GameNotPlaying:
        CreditCoinsInFlight();
        StopBody();
        // The character has to be back at the start before the camera and platform steps below,
        // since both framings and PutOnStartPlatform read its current position.
        self->set_position(_playerStartPosition);
        _shield.Hide();
        _playerCharacterWaitingForFirstInput = true;
        _gun.HideDisplay();
        if (previous != GameStateType::GameNotPlaying) {
            // The camera jumps to the start platform first and pans from there, so it does not
            // travel up the whole depth of the run.
            MoveCamera(PlayFraming());
            _cameraMenuPanTween.Kill();
            if (_mainCameraTransform) {
                _cameraMenuPanTween =
                    engine::DOMove(_mainCameraTransform.get(), MenuFraming(), CameraPanSeconds);
            }
        }
        PutOnStartPlatform();
        _hearts.Show(false);
        break;
    case GameStateType::GameStartAnimation: {
        CreditCoinsInFlight();
        self->set_position(_playerStartPosition);
        _gun.Load(_knockbackMultiplier);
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
        // Levels up to 9 use the first cap, 10 to 74 the second, and 75 and above the third: with
        // the defaults, level 9 falls at -9, level 10 at -10 and level 75 at -11. Without a save
        // controller the level counts as 1.
        const size_t band = level <= 9 ? 0 : (level < 75 ? 1 : 2);
        if (band < _maxDownwardSpeedArray.size()) {
            _maxDownwardSpeed = _maxDownwardSpeedArray[band];
        }
        CommonReset();
        break;
    }
    // Continuing puts the character back on the platform with fresh hearts and shield, but unlike
    // a new run it does not call the gun's Load or choose the fall cap again.
    case GameStateType::GameContinueAnimation:
        self->set_position(_playerStartPosition);
        _cameraMenuPanTween.Kill();
        MoveCamera(MenuFraming());
        _depthReachedBeforeGameContinue = _depthReachedThisRun;
        _depthReachedThisRun = 0.0f;
        CommonReset();
        break;
    case GameStateType::GameContinue:
        _gun.ShowLiveDisplay();
        break;
    default:
        break;
    }
}

void PlayerController::PanAwayFromGameplay(bool panAway) {
    engine::Transform* camera = _mainCameraTransform.get();
    if (panAway) {
        // The old pan is stopped before a new one starts, as two tweens on the same camera would
        // pull it to different places.
        _cameraMenuPanTween.Kill();
        if (camera != nullptr) {
            _cameraMenuPanTween =
                engine::DOMove(camera, _cameraOffscreenPosition, CameraPanSeconds);
        }
        return;
    }
    const WorldController* world = WorldController::Instance();
    // During GameStart the camera belongs to the run, and a pan to the menu framing would leave it
    // raised above the character.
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
        // EquipShopItem changes just the sprite while the shop is open, so closing it calls Load
        // again before the next first tap.
        _gun.Load(_knockbackMultiplier);
        _playerCharacterWaitingForFirstInput = true;
        return;
    }
    StopBody();
    transform()->set_position(_playerStartPosition);
    // Setting the flag also cancels a first tap whose task is still in its delay, which happens
    // when the press that opened the shop was taken as a tap.
    _playerCharacterWaitingForFirstInput = true;
    PutOnStartPlatform();
    if (WorldController* world = WorldController::Instance()) {
        world->ToggleRoomDetails(false);
    }
}

void PlayerController::EquipShopItem() {
    _gun.ShowEquippedSprite();
}

void PlayerController::TakeDamage(int32_t /*damage*/) {
    if (_playingHurtAnimation || _shield.ShieldState() == WeaponState::Active) {
        return;
    }
    const int32_t health = _hearts.LoseHeart();
    if (GameController* game = GameController::Instance();
        game != nullptr && Preferences::Current().ScreenShake) {
        game->ShakeCamera(GameController::HitShakeSeconds, GameController::HitShakeStrength,
                          GameController::ShakeVibrato, GameController::ShakeRandomness);
    }
    // CommonReset may have left an older hurt task running. It must be stopped here, or its end
    // would clear the flag and cut short the protection of this new hit.
    StopTask(_hurtTask);
    _hurtTask = StartTask(PlayHurtAnimation());
    _hearts.Refresh();
    // The last heart takes the same path as other hits, with shake and hurt animation, and differs
    // only in its sound and in ending the game.
    if (health > 0) {
        PlaySound(SoundEffectType::Hurt);
        return;
    }
    PlaySound(SoundEffectType::Die);
    if (WorldController* world = WorldController::Instance()) {
        world->GameOver();
    }
}

// ---- Recoil ----

void PlayerController::Recoil() {
    engine::Rigidbody2D* body = _body.get();
    if (body == nullptr) {
        return;
    }
    engine::Vector2 velocity = body->velocity();
    // A fall is cancelled before the kick, so a shot lifts equally at any falling speed: at -9
    // with a knockback of 5 the result is 5. A rise is kept, so at 3 the same shot gives 8.
    if (velocity.y < 0.0f) {
        velocity = {0.0f, 0.0f};
    }
    const float knockback = _gun.CurrentKnockbackPerShot();
    // The minimum applies only on the ground: a knockback of 5 becomes 10 when standing and stays
    // 5 in the air.
    const float kick =
        _onGround && knockback < MinimumGroundKnockback ? MinimumGroundKnockback : knockback;
    body->set_velocity({velocity.x, velocity.y + kick});
}

// ---- Shared steps ----

void PlayerController::CommonReset() {
    _shield.Reset();
    _gun.Reset();
    _hearts.Reset();
    StopBody();
    _playerCharacterWaitingForFirstInput = true;
    PutOnStartPlatform();
    // A running hurt task is left to end by itself.
    _playingHurtAnimation = false;
    _cachedYPos = transform()->position().y;
    _hearts.Refresh();
    _hearts.Show(true);
}

void PlayerController::PutOnStartPlatform() {
    // The lift must be stopped before the platform is placed, or the tween would move it off again
    // in the next frame.
    _spawnPlatformMoveTween.Kill();
    if (engine::Transform* platform = _startingPlatformTransform.get()) {
        platform->set_position(transform()->position());
    }
    SetGrounded(true);
    SetHurt(false);
    SetMoving(false);
}

// Coins still flying have been picked up but not yet paid, so they are paid together before the
// character is reset. Emptying the list keeps FlyCoins from counting them a second time.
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

// The x is fixed at 0, so the camera follows the character's height but not its sideways steering.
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

// The flag used by the game logic and the one reported as animation state change together here, so
// grounding should be set through this method and not by writing _onGround.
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

// Lists the scene references and tuning values under their names; run state is left out. The check
// returns an empty text for exactly three fall caps, matching the three level bands in
// SetGameState, where a missing entry would leave the previous cap in force.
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
