// What the whole game shares: the frame-rate cap, the build type, the run counters, coins and
// score with their counters on screen, pausing, vibration, the camera shake, the number format,
// the store links and the currency's name and colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/core/Singleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class UIViewCoin;
class UIViewScore;

class GameController : public engine::Component, public Singleton<GameController> {
    DEEPSHOT_REFLECT(GameController);

public:
    enum class BuildType : int32_t { DebugBuild, QABuild, PublishBuild };
    enum class TargetFrameRateType : int32_t {
        Uncapped,
        ThirtyFramesPerSecond,
        SixtyFramesPerSecond,
    };

    static constexpr const char* SettingsFile = "settings.json";
    static constexpr const char* IOSReviewSuffix = "&action=write-review";

    // Singleton rule, then the store links and the currency from the settings, normalised.
    void Awake() override;
    // Applies the frame-rate cap and the multi-touch switch.
    void Start() override;
    // The store links' clean-up: white space removed, then the iOS address gets its "mt=8".
    void OnValidate();

    // The debug overlay's scene object; may be null.
    engine::GameObject* DebugControllerObject() const { return _debugControllerObject.get(); }
    int32_t GamePlayCounter() const { return _gamePlayCounter; }
    int32_t GameOverCounter() const { return _gameOverCounter; }
    BuildType Build() const { return _buildType; }
    void set_Build(BuildType buildType) { _buildType = buildType; }
    // The build type the program was started with (--build); every controller created later
    // takes it instead of its scene value. Empty: the scene's value stands.
    static void SetLaunchBuild(std::optional<BuildType> buildType) { _launchBuild = buildType; }
    const std::string& CurrencyName() const { return _currencyName; }
    engine::Color CurrencyColor() const { return _currencyColor; }
    // How dialog texts write the currency: its colour as eight hex digits for a colour tag, and
    // its name in lower case (the texts add the plural "s"). White and "" without a controller.
    static std::string CurrencyColorHex();
    static std::string CurrencyWord();
    // May be null.
    const engine::Sprite& DefaultIconSprite() const { return _defaultIconSprite; }
    const std::string& AppleID() const { return _appleID; }
    const std::string& AndroidURL() const { return _androidURL; }
    void set_AndroidURL(const std::string& url) { _androidURL = url; }
    const std::string& IOSURL() const { return _iOSURL; }
    void set_IOSURL(const std::string& url) { _iOSURL = url; }

    void ResetGameCounters();
    void IncrementGamePlayCounter() { ++_gamePlayCounter; }
    void IncrementGameOverCounter() { ++_gameOverCounter; }

    // Time scale 0 and 1: the run freezes beneath the screens that pause it.
    void PauseGame();
    void ResumeGame();
    // One short vibration, only when the options allow it.
    void Vibrate();
    // The small shakes of the screen-shake preference: a hit, and a kill (seconds, world units).
    static constexpr float HitShakeSeconds = 0.3f;
    static constexpr float HitShakeStrength = 0.3f;
    static constexpr float KillShakeSeconds = 0.15f;
    static constexpr float KillShakeStrength = 0.12f;
    static constexpr int32_t ShakeVibrato = 12;
    static constexpr float ShakeRandomness = 90.0f;

    // Shakes the main camera's position: seconds, world units, shakes, degrees. Dropped while a
    // shake runs. The shake rides on the camera's own movement (it follows the fall).
    void ShakeCamera(float duration, float strength, int32_t vibrato, float randomness);
    // Button click, then the store page of the run environment (review page on iOS).
    void RateGame();
    bool CheckInternetAvailability() const;
    // False on the desktop game, which has no ads provider: the offers that need a rewarded
    // video are hidden there rather than failing.
    static bool VideoOffersShown();
    void SetDefaultIcon(engine::Sprite sprite) { _defaultIconSprite = std::move(sprite); }
    // Editing-tool checks: log the build error when the address is empty, else open it.
    void TestAndroidURL();
    void TestIOSURL();

    // Whole number grouped by thousands with the device's separator ("," when it has none).
    static std::string NumberToStringCommaNumber(int64_t number);

    // duration: seconds over which the counter on screen counts to the new value, 0 at once.
    // Coins never go below 0 and every change is saved.
    void AddCoin(int32_t amount, float duration);
    void RemoveCoin(int32_t amount, float duration);
    void SetCoin(int32_t amount, float duration);
    // Not clamped, not saved here; score missions follow the new score.
    void AddScore(int32_t amount, float duration);
    // Never below 0; neither saves nor touches missions.
    void SetScore(int32_t amount, float duration);

private:
    void ReadSettings();
    void UpdateCoinCounter(float duration);
    void UpdateScoreCounter(float duration);
    void DoneShaking() { _shakingCamera = false; }

    engine::Ref<engine::GameObject> _debugControllerObject;
    engine::Ref<UIViewCoin> _uiViewCoin;
    engine::Ref<UIViewScore> _uiViewScore;
    TargetFrameRateType _targetFrameRate = TargetFrameRateType::SixtyFramesPerSecond;
    bool _multiTouchEnabled = true;
    int32_t _gamePlayCounter = 0;
    int32_t _gameOverCounter = 0;
    BuildType _buildType = BuildType::PublishBuild;
    static inline std::optional<BuildType> _launchBuild;
    std::string _currencyName;
    engine::Color _currencyColor = engine::Color::white();
    engine::Sprite _defaultIconSprite;
    std::string _appleID;
    std::string _androidURL;
    std::string _iOSURL;
    bool _shakingCamera = false;
};

DEEPSHOT_ENUM_NAMES(GameController::BuildType,
                    {GameController::BuildType::DebugBuild, "DebugBuild"},
                    {GameController::BuildType::QABuild, "QABuild"},
                    {GameController::BuildType::PublishBuild, "PublishBuild"});
DEEPSHOT_ENUM_NAMES(GameController::TargetFrameRateType,
                    {GameController::TargetFrameRateType::Uncapped, "Uncapped"},
                    {GameController::TargetFrameRateType::ThirtyFramesPerSecond,
                     "ThirtyFramesPerSecond"},
                    {GameController::TargetFrameRateType::SixtyFramesPerSecond,
                     "SixtyFramesPerSecond"});
