// The shared services: settings at creation, coins and score, pausing, vibration, the camera
// shake, the number format and the store links.
#include "game/core/GameController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteField.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "engine/tween/Tween.h"
#include "game/debug/Debug.h"
#include "game/presentation/AudioController.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIViewCoin.h"
#include "game/ui/UIViewScore.h"
#include "game/util/ColorExtension.h"
#include "game/util/StringExtension.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

constexpr const char* LogPrefix = "GameController - ";
constexpr const char* IOSStoreMarker = "mt=8";
constexpr const char* IOSCampaign = "&utm_campaign";
// Contains IOSStoreMarker, so a URL rewritten with it passes the test in OnValidate the next time
// and is not rewritten twice.
constexpr const char* IOSCampaignWithMarker = "?mt=8&utm_campaign";

// Coins and score saturate instead of wrapping around.
int32_t Saturate(int64_t value) {
    // The value arrives in 64 bits so that the sum itself cannot wrap: 2147483647 + 1 comes in as
    // 2147483648 and goes out as 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A value the settings are expected to hold: a missing one keeps the default and is logged, a
// malformed one is a data error. Values are never logged: some settings are secrets.
template <class T> void ReadSetting(const char* section, const char* key, T& out) {
    const std::string path = std::string(section) + "." + key;
    const nlohmann::json& values = engine::Settings::Section(section);
    auto it = values.find(key);
    if (it == values.end()) {
        Debug::LogWarning(std::string(LogPrefix) + GameController::SettingsFile + " has no " +
                          path);
        return;
    }
    // The context carries the file and the full key, so an error from the read can say which
    // setting is malformed.
    engine::LoadContext context;
    context.file = GameController::SettingsFile;
    context.key = path;
    engine::FieldIO<T>::Read(*it, out, context);
}

// The search goes on behind the inserted text. IOSCampaignWithMarker contains IOSCampaign, so
// searching from the same place would find it again and never end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

void GameController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    // A build type held in _launchBuild wins over the one set on the component.
    if (_launchBuild) {
        _buildType = *_launchBuild;
    }
    // The settings come first because OnValidate trims and completes the store URLs they supply.
    ReadSettings();
    OnValidate();
}

void GameController::ReadSettings() {
    // The first malformed setting ends the reading: values read before it stay, and later ones
    // keep their defaults.
    try {
        ReadSetting("store", "iosAppId", _appleID);
        ReadSetting("store", "androidStorePage", _androidURL);
        ReadSetting("store", "iosStorePage", _iOSURL);
        ReadSetting("currency", "name", _currencyName);
        ReadSetting("currency", "color", _currencyColor);
    } catch (const engine::DataError& e) {
        engine::Application::ReportLog(e.what(), "GameController.Awake ()", engine::LogType::Error);
        engine::Application::Quit(1);
    }
}

void GameController::OnValidate() {
    // White space goes first, so a URL made only of spaces counts as empty in the test below.
    _appleID = StringExtension::RemoveWhiteSpaces(_appleID);
    _androidURL = StringExtension::RemoveWhiteSpaces(_androidURL);
    _iOSURL = StringExtension::RemoveWhiteSpaces(_iOSURL);
    if (_iOSURL.empty() || _iOSURL.find(IOSStoreMarker) != std::string::npos) {
        return;
    }
    // The marker must precede the campaign parameters; without any it simply goes last.
    if (_iOSURL.find('&') != std::string::npos) {
        // A URL ending in "app&utm_campaign=x" comes out ending in "app?mt=8&utm_campaign=x".
        ReplaceAll(_iOSURL, IOSCampaign, IOSCampaignWithMarker);
    } else {
        // A URL ending in "app" comes out ending in "app?mt=8".
        _iOSURL += "?";
        _iOSURL += IOSStoreMarker;
    }
}

void GameController::Start() {
    switch (_targetFrameRate) {
    case TargetFrameRateType::SixtyFramesPerSecond:
        engine::Application::set_targetFrameRate(60);
        engine::Device::set_vSyncCount(0);
        break;
    case TargetFrameRateType::ThirtyFramesPerSecond:
        engine::Application::set_targetFrameRate(30);
        engine::Device::set_vSyncCount(2);
        break;
    // Leaves both the frame rate and the sync count as the engine has them.
    case TargetFrameRateType::Uncapped:
        break;
    }
    engine::Input::set_multiTouchEnabled(_multiTouchEnabled);
}

void GameController::ResetGameCounters() {
    _gamePlayCounter = 0;
    _gameOverCounter = 0;
}

void GameController::PauseGame() {
    engine::Time::set_timeScale(0.0f);
}

void GameController::ResumeGame() {
    // Sets 1 and not the scale from before the pause, so a slowed game resumes at normal speed.
    // Pauses are not counted: one resume ends any number of them.
    engine::Time::set_timeScale(1.0f);
}

void GameController::Vibrate() {
    SaveGameController* save = SaveGameController::Instance();
    // Without a save record there is no player's choice to read, so the device stays still.
    if (save != nullptr && save->SaveGameData().VibrateEnabled) {
        engine::Device::Vibrate();
    }
}

void GameController::ShakeCamera(float duration, float strength, int32_t vibrato,
                                 float randomness) {
    // One shake runs at a time; a request made during it is dropped, not queued.
    if (_shakingCamera) {
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        Debug::LogWarning(std::string(LogPrefix) + "there is no main camera to shake");
        return;
    }
    // Raised only once a camera is found. If it were set before the check, the early return would
    // leave it raised with no tween to call DoneShaking, and later shakes would be refused.
    _shakingCamera = true;
    // The tween's callbacks hold a Ref and test it, because they may run when this controller no
    // longer exists.
    engine::Ref<GameController> self(this);
    auto done = [self] {
        if (GameController* controller = self.get()) {
            controller->DoneShaking();
        }
    };
    // OnKill as well: a shake whose camera goes with a scene load never completes, and this
    // controller outlives the load.
    engine::DOShakePosition(camera->transform(), duration, strength, vibrato, randomness, true)
        .SetRelative()
        .OnComplete(done)
        .OnKill(done);
}

void GameController::RateGame() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::WindowsEditor:
    case engine::RuntimePlatform::Desktop: // the store's web page opens in the browser
        engine::Application::OpenURL(_androidURL);
        break;
    case engine::RuntimePlatform::IPhonePlayer:
        engine::Application::OpenURL(_iOSURL + IOSReviewSuffix);
        break;
    }
}

bool GameController::VideoOffersShown() {
    // Desktop is the one platform without the offers; the editor counts as having them.
    return engine::Application::platform() != engine::RuntimePlatform::Desktop;
}

bool GameController::CheckInternetAvailability() const {
    return engine::Device::IsNetworkReachable();
}

void GameController::TestAndroidURL() {
    if (_androidURL.empty()) {
        Debug::LogError("Build Error - Android store page URL not setup properly.\nWill fail "
                        "android publish build.");
        return;
    }
    engine::Application::OpenURL(_androidURL);
}

void GameController::TestIOSURL() {
    if (_iOSURL.empty()) {
        Debug::LogError(
            "Build Error - iOS store page URL not setup properly.\nWill fail iOS publish build.");
        return;
    }
    engine::Application::OpenURL(_iOSURL);
}

std::string GameController::NumberToStringCommaNumber(int64_t number) {
    // The separator follows the device, with a comma as the fallback so that groups never run
    // together.
    std::string separator = engine::Device::GroupingSeparator();
    if (separator.empty()) {
        separator = ",";
    }
    // Through the unsigned magnitude, so the most negative number keeps all its digits.
    const uint64_t magnitude =
        number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string text = number < 0 ? "-" : "";
    // The first group takes the digits left over from groups of three: 1234567 has 7 digits, so
    // lead is 1 and the text is 1,234,567 with a comma. For 123456 the remainder is 0, and lead
    // becomes 3, or the text would begin with a separator.
    size_t lead = digits.size() % 3;
    if (lead == 0) {
        lead = 3;
    }
    text.append(digits, 0, lead);
    // What follows the first group is a multiple of three digits long, so each pass has a full
    // group to append.
    for (size_t at = lead; at < digits.size(); at += 3) {
        text += separator;
        text.append(digits, at, 3);
    }
    return text;
}

void GameController::AddCoin(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    // A reference into the save record, so the assignment below changes the record itself and
    // SaveGame must come after it.
    int32_t& coin = save->SaveGameData().Coin;
    coin = Saturate(static_cast<int64_t>(coin) + amount);
    save->SaveGame();
    UpdateCoinCounter(duration);
}

void GameController::RemoveCoin(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    int32_t& coin = save->SaveGameData().Coin;
    // Spending more than is there empties the purse without going into debt: 30 coins minus 50
    // gives -20, which is raised to 0.
    coin = std::max(0, Saturate(static_cast<int64_t>(coin) - amount));
    save->SaveGame();
    UpdateCoinCounter(duration);
}

void GameController::SetCoin(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    // A negative amount is stored as 0.
    save->SaveGameData().Coin = std::max(0, amount);
    save->SaveGame();
    UpdateCoinCounter(duration);
}

void GameController::AddScore(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    int32_t& score = save->SaveGameData().Score;
    // The score changes only in the record in memory here, unlike coins, which are saved with each
    // change. AdjustFairness can write it out after the run.
    score = Saturate(static_cast<int64_t>(score) + amount);
    UpdateScoreCounter(duration);
    // Missions receive the new total with SetToCounter, not the amount added. Passing the total as
    // an increment would count earlier points again.
    if (MissionController* missions = MissionController::Instance()) {
        missions->UpdateMissionGroupCounter(missions->ScoreMissionTypeGroupList(),
                                            save->SaveGameData().Score,
                                            MissionController::MissionCounterType::SetToCounter);
    }
}

void GameController::SetScore(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    // Missions are not told about this change, so putting the score back to 0 leaves their
    // counters alone.
    save->SaveGameData().Score = std::max(0, amount);
    UpdateScoreCounter(duration);
}

void GameController::UpdateCoinCounter(float duration) {
    // A scene without a coin view still keeps its totals; only the display step is skipped.
    if (UIViewCoin* counter = _uiViewCoin.get()) {
        counter->UpdateCoinText(duration);
    }
}

void GameController::UpdateScoreCounter(float duration) {
    if (UIViewScore* counter = _uiViewScore.get()) {
        counter->UpdateScoreText(duration);
    }
}

std::string GameController::CurrencyColorHex() {
    GameController* game = Instance();
    // The fallback without a controller is white at full opacity.
    return game != nullptr ? ColorExtension::ColorToHex(game->CurrencyColor()) : "FFFFFFFF";
}

std::string GameController::CurrencyWord() {
    GameController* game = Instance();
    std::string word = game != nullptr ? game->CurrencyName() : "";
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

template <>
void engine::ComponentRegistration<GameController>::Describe(TypeBuilder<GameController>& b) {
    // The strings are separate from the C++ names: renaming a member does not change the name it
    // is registered under. The store and currency values are not listed because ReadSettings fills
    // them from the settings file.
    b.Field("_debugControllerObject", &GameController::_debugControllerObject)
        .Field("_uiViewCoin", &GameController::_uiViewCoin)
        .Field("_uiViewScore", &GameController::_uiViewScore)
        .Field("_targetFrameRate", &GameController::_targetFrameRate)
        .Field("_multiTouchEnabled", &GameController::_multiTouchEnabled)
        .Field("_buildType", &GameController::_buildType)
        .Field("_defaultIconSprite", &GameController::_defaultIconSprite)
        .EntryPoint("ResetGameCounters", &GameController::ResetGameCounters)
        .EntryPoint("PauseGame", &GameController::PauseGame)
        .EntryPoint("ResumeGame", &GameController::ResumeGame)
        .EntryPoint("Vibrate", &GameController::Vibrate)
        .EntryPoint("RateGame", &GameController::RateGame)
        .EntryPoint("TestAndroidURL", &GameController::TestAndroidURL)
        .EntryPoint("TestIOSURL", &GameController::TestIOSURL);
}
DEEPSHOT_REGISTER(GameController);
