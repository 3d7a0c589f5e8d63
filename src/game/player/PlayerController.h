// The falling character: first tap, steering toward the pointer, the fall and its cap, the
// ground check, the camera that follows it, depth and milestones, coins, and the hits it takes.
// Its gun, shield and hearts are classes of their own. The world controller tells it of every
// state change before acting on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/core/ShopItemData.h"
#include "game/core/Singleton.h"
#include "game/core/WorldController.h"
#include "game/player/PlayerGun.h"
#include "game/player/PlayerHearts.h"
#include "game/player/PlayerShield.h"
#include "game/player/WeaponState.h"
#include "game/presentation/AudioController.h"

#include <cstdint>
#include <vector>

class PlayerController : public engine::Component, public Singleton<PlayerController> {
    DEEPSHOT_REFLECT(PlayerController);

public:
    // The state of the gun and of the shield, defined beside those two classes.
    using WeaponState = ::WeaponState;

    // The least hop a shot gives while standing on a ledge (units per second).
    static constexpr float MinimumGroundKnockback = 10.0f;
    static constexpr float MenuCameraRaise = 1.2f;
    static constexpr float CameraPanSeconds = 0.5f;
    static constexpr float PlatformLiftHeight = 15.0f;
    static constexpr float PlatformLiftSeconds = 2.0f;
    static constexpr float SteeringDeadZone = 0.25f;
    static constexpr float FacingThreshold = 0.01f;
    static constexpr float MilestoneSpacing = 50.0f;
    static constexpr int32_t MilestoneScore = 25;
    static constexpr float CoinFlightRate = 2.0f;
    static constexpr float CoinArrivalDistance = -10.0f;

    // Singleton rule, start position, camera offset and the menu framing.
    void Awake() override;
    // Takes the body and the knob transforms.
    void Start() override;
    // The frame step (first tap, coins, camera, pointer, gun, steering, depth, milestones).
    void Update() override;
    // Ground check, fall acceleration and no sideways drift.
    void FixedUpdate() override;
    // Hazards ("Death") and room coins ("Collect").
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // Any "Floor" contact grounds the character.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Called before the world controller stores newGameState, so GameState is still the old one.
    void SetGameState(WorldController::GameStateType newGameState);
    // true: a menu covers the shaft and the camera pans above it; false: back to the character.
    void PanAwayFromGameplay(bool panAway);
    // The shop opened from the HUD (true) or closed back to it (false).
    void ToggleShop(bool setShopActive);
    // The equipped gun's sprite only; its numbers are read at the next run start.
    void EquipShopItem();
    // Every accepted hit costs one heart whatever the damage; ignored while shielded or hurt.
    void TakeDamage(int32_t damage);

    // The character's height this frame (world y).
    float CachedYPosition() const { return _cachedYPos; }
    // Lowest height of the run, counting the part before a continue (0 or less).
    float DeepestYPosition() const {
        return _depthReachedThisRun + _depthReachedBeforeGameContinue;
    }

    WeaponState GunState() const { return _gun.GunState(); }
    WeaponState ShieldState() const { return _shield.ShieldState(); }
    int32_t ShotsRemaining() const { return _gun.ShotsRemaining(); }
    int32_t CurrentHealth() const { return _hearts.CurrentHealth(); }
    bool OnGround() const { return _onGround; }
    bool WaitingForFirstInput() const { return _playerCharacterWaitingForFirstInput; }
    // Fall-speed cap of this run: a negative vertical velocity.
    float MaxDownwardSpeed() const { return _maxDownwardSpeed; }
    const ShopItemData& CurrentGun() const { return _gun.CurrentGun(); }
    // The character's animation parameters "Grounded", "Moving" and "Hurt", as last set (kept
    // here too, so a character without an animator still reports them).
    bool Grounded() const { return _animGrounded; }
    bool Moving() const { return _animMoving; }
    bool Hurt() const { return _animHurt; }

private:
    // Frame step parts.
    bool FirstTap();
    void FlyCoins();
    // Reads the pointer (touch, mouse, then the desktop keys); true when it is down.
    bool ReadPointer(engine::Vector3& worldPosition) const;
    void UpdatePointer();
    void Steer();
    void TrackDepth();
    void PayMilestone();
    void PointerHeldSteps();
    void PointerReleasedSteps();

    engine::Task WaitForShopButtonClickBeforePlaying();
    engine::Task PlayHurtAnimation();

    // The push of a shot that left the clip.
    void Recoil();

    // Shared by the state reactions and the shop.
    void CommonReset();
    void PutOnStartPlatform();
    void CreditCoinsInFlight();
    void StopBody();
    engine::Vector3 PlayFraming() const;
    engine::Vector3 MenuFraming() const;
    void MoveCamera(engine::Vector3 position);
    void SetGrounded(bool grounded);
    void SetMoving(bool moving);
    void SetHurt(bool hurt);
    void PlaySound(AudioController::SoundEffectType type) const;

    // Scene references. Those of the gun, shield and hearts are handed to them at creation.
    int32_t _inputBlockLayer = 0;
    engine::Ref<engine::Transform> _uiCoinHolder;
    engine::Ref<engine::Text> _depthCounter;
    engine::Ref<engine::Transform> _startingPlatformTransform;
    engine::Ref<engine::Animator> _characterAnimator;
    engine::Ref<engine::GameObject> _gunObject;
    engine::Ref<engine::SpriteRenderer> _reloadProgressBarSprite;
    engine::Ref<engine::SpriteRenderer> _clipProgressKnobSprite;
    engine::Ref<engine::SpriteRenderer> _reloadProgressKnobSprite;
    engine::Ref<engine::GameObject> _shieldObject;
    std::vector<engine::Ref<engine::SpriteRenderer>> _heartSpriteArray;

    // Tuning; the last four are handed to the gun, shield and hearts at creation.
    engine::Vector2 _moveSpeedMultiplier{4.0f, 1.0f};
    float maxHorizontalSpeed = 4.0f;
    engine::Vector2 _downwardVelocityIncrease{0.0f, 0.4f};
    std::vector<float> _maxDownwardSpeedArray{-9.0f, -10.0f, -11.0f};
    float _knockbackMultiplier = 2.0f;
    engine::Vector3 _facingLeft{-1.0f, 1.0f, 1.0f};
    engine::Vector3 _cameraOffscreenPosition{0.0f, 10.0f, 0.0f};
    float _waitForShopCheckDelay = 0.25f;
    float _hurtTaskSeconds = 1.0f;
    // Desktop play: how far to the side an arrow key puts the pointer target (units).
    float _keyboardSteerDistance = 2.0f;
    // Reloading runs this many times faster on ground, held or not.
    float _groundedReloadMultiplier = 5.0f;
    float _bulletSpeed = 12.0f;
    float _shieldMaxCapacity = 0.6f;
    int32_t _maxHealth = 3;

    // Found at creation.
    engine::Ref<engine::Transform> _animatorTransform;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Transform> _mainCameraTransform;
    engine::Ref<engine::Rigidbody2D> _body;

    // Run state.
    engine::Vector3 _cameraOffset;
    engine::TweenHandle _cameraMenuPanTween;
    engine::TweenHandle _spawnPlatformMoveTween;
    engine::Vector3 _playerStartPosition;
    bool _playerCharacterWaitingForFirstInput = true;
    bool _touchingScreen = false;
    // Relative steering (a preference): where the finger and the character were at the touch.
    bool _relativeSteeringHeld = false;
    float _relativePointerStartX = 0.0f;
    float _relativeCharacterStartX = 0.0f;
    engine::Vector3 _dragCurrentPosition;
    float _moveTowardX = 0.0f;
    float _maxDownwardSpeed = -9.0f;
    bool _onGround = true;
    float _cachedYPos = 0.0f;
    float _depthReachedThisRun = 0.0f;
    float _depthReachedBeforeGameContinue = 0.0f;
    float _nextMilestoneToPass = MilestoneSpacing;
    std::vector<engine::Ref<engine::Transform>> _coinTransformList;
    bool _animGrounded = true;
    bool _animMoving = false;
    bool _animHurt = false;

    // A hit starts a second in which further hits cost nothing.
    engine::TaskHandle _hurtTask;
    bool _playingHurtAnimation = false;

    PlayerGun _gun;
    PlayerShield _shield;
    PlayerHearts _hearts;
};
