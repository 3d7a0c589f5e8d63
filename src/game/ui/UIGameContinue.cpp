// The continue offer's steps: when it refuses to open, the countdown that runs while the game
// stands still, the delayed No button, and what Yes does in each run environment.
#include "game/ui/UIGameContinue.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/marketing/AdController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/presentation/AudioController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <string>

namespace {

// Runs the continue offer as a gate, a countdown and an answer. Display either declines at once or
// pauses the game and arms the timer that Update drains on unscaled time. When the time ends, the
// screen closes and Hide declines; Yes sets _selectedYes first, so that Hide resumes the game
// without declining. _gameContinueUsed blocks a second offer until GameContinueReset clears it,
// and controllers that are absent are skipped or replaced by a fallback.
bool Online() {
    if (const GameController* game = GameController::Instance()) {
        return game->CheckInternetAvailability();
    }
    return engine::Device::IsNetworkReachable();
}

bool OnPhone() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    return platform == engine::RuntimePlatform::Android ||
           platform == engine::RuntimePlatform::IPhonePlayer;
}

void Declined() {
    if (WorldController* world = WorldController::Instance()) {
        world->UIGameContinueFailed();
    }
}

void CloseTop() {
    if (UIController* ui = UIController::Instance()) {
        ui->UIHide();
    }
}

} // namespace

void UIGameContinue::Display(bool displayUIBackground) {
    // Each refusal reuses the used flag, so one test below handles them all and the offer stays
    // refused until the flag is reset.
    if (!Online()) {
        _gameContinueUsed = true;
    }
    if (!GameController::VideoOffersShown()) {
        _gameContinueUsed = true;
    }
    // Only phones must have a video ready; elsewhere its absence doesn't refuse the offer. A phone
    // without an ads controller counts as having none.
    if (OnPhone()) {
        const AdController* ads = AdController::Instance();
        if (ads == nullptr || !ads->IsRewardBasedVideoAdLoaded()) {
            _gameContinueUsed = true;
        }
    }
    // Declining returns before the base Display, so a refused offer neither pauses the game nor
    // starts the countdown.
    if (_gameContinueUsed) {
        Declined();
        return;
    }
    UIScreen::Display(displayUIBackground);
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent("UIGameContinue");
    }
    GameController* game = GameController::Instance();
    if (game != nullptr) {
        SaveGameController* save = SaveGameController::Instance();
        game->SetScore(save != nullptr ? save->SaveGameData().Score : 0, 0.0f);
    }
    _timerEnabled = true;
    // Marked as used on showing, not on Yes, so a declined offer counts too.
    _gameContinueUsed = true;
    _timer = _maxTime;
    if (game != nullptr) {
        game->PauseGame();
    }
    if (engine::Text* label = _levelProgressText.get()) {
        const WorldController* world = WorldController::Instance();
        const float remaining = world != nullptr ? world->LevelProgressRemaining() : 0.0f;
        // Rounded to whole metres: 41.7 remaining reads "Only 42M to go!".
        label->set_text("Only " + std::to_string(engine::Mathf::RoundToInt(remaining)) +
                        "M to go!");
    }
    // Hiding first also clears _displayingNoButton; if it were still set from an earlier showing,
    // the next call would return early and the button would never appear.
    HideNoButton();
    DisplayNoButtonOnDelay();
}

void UIGameContinue::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (GameController* game = GameController::Instance()) {
        game->ResumeGame();
    }
    HideNoButton();
    _timerEnabled = false;
    // _selectedYes must be read before it is cleared below, and it is cleared so that the next
    // showing starts as unanswered.
    if (!_selectedYes) {
        Declined();
    }
    _selectedYes = false;
}

void UIGameContinue::Update() {
    if (!_timerEnabled) {
        return;
    }
    // Unscaled time keeps the countdown moving while the game is paused.
    _timer -= engine::Time::unscaledDeltaTime();
    // A frame longer than the time left makes the timer negative; the label is then left alone and
    // the screen closes at once.
    if (_timer >= 0.0f) {
        const float fraction = _maxTime > 0.0f ? _timer / _maxTime : 0.0f;
        _amount = _countUp ? 1.0f - fraction : fraction;
        SetProgressBarAmount(_amount);
        // With _maxTime 10 and EndFraction 0.008 the offer ends at 0.08 seconds left: the fraction
        // is down to 0.008, or up to 0.992 when counting up.
        const bool ended = _countUp ? _amount >= 1.0f - EndFraction : _amount <= EndFraction;
        if (!ended) {
            return;
        }
    }
    // Time is up: closing declines the offer (Hide stops the countdown).
    _timerEnabled = false;
    CloseTop();
}

void UIGameContinue::Yes() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
    // Stopping the timer keeps Update from closing the offer while a video is being requested.
    // _selectedYes has to be set before any CloseTop, because Hide reads it.
    _timerEnabled = false;
    _selectedYes = true;
    GameController* game = GameController::Instance();
    if (engine::Application::isEditor()) {
        CloseTop();
        GameContinue();
        return;
    }
    if (game != nullptr && game->Build() == GameController::BuildType::DebugBuild) {
        CloseTop();
        GameContinue();
        game->ResumeGame();
        return;
    }
    if (AdController* ads = AdController::Instance()) {
        // The screen is not closed here and GameContinue is not called: both are left to what
        // follows the video.
        ads->DisplayRewardBasedVideo(AdController::RewardBasedVideoAdType::GameContinue);
        return;
    }
    // Without the ads controller no video can pay out: the run ends as on a video that
    // cannot be shown, instead of leaving the offer frozen on screen.
    CloseTop();
    // Hide saw _selectedYes and did not decline, so the game-over screen has to be opened here.
    if (UIController* ui = UIController::Instance()) {
        ui->DisplayUIGameOver();
    }
}

void UIGameContinue::GameContinue() {
    _gameContinueUsed = true;
    if (WorldController* world = WorldController::Instance()) {
        world->UIGameContinuePassed();
    }
}

// The label counts in tenths of the whole time, not in seconds: 0.73 shows 7, and a five-second
// countdown also starts at 10.
void UIGameContinue::SetProgressBarAmount(float amount) {
    if (engine::Text* label = _progressText.get()) {
        label->set_text(std::to_string(engine::Mathf::RoundToInt(amount * 10.0f)));
    }
}

// The flag stays set after the button has appeared, so repeated calls do nothing until
// HideNoButton clears it.
void UIGameContinue::DisplayNoButtonOnDelay() {
    if (_displayingNoButton) {
        return;
    }
    _noButtonDelayTask = StartTask(NoButtonDisplay());
    _displayingNoButton = true;
}

void UIGameContinue::HideNoButton() {
    // Stopping the task first prevents a pending delay from showing the button again after it was
    // hidden.
    StopTask(_noButtonDelayTask);
    _displayingNoButton = false;
    SetNoButtonShown(false);
}

engine::Task UIGameContinue::NoButtonDisplay() {
    // A real-time wait, since a scaled one would not finish while the game is paused.
    co_await engine::WaitForSecondsRealtime{NoButtonDelaySeconds};
    SetNoButtonShown(true);
}

void UIGameContinue::SetNoButtonShown(bool shown) {
    if (engine::GameObject* button = _noButtonObject.get()) {
        button->SetActive(shown);
    }
}

// Registers the settings and scene references; running state such as _timer, _selectedYes and
// _gameContinueUsed is left out.
template <>
void engine::ComponentRegistration<UIGameContinue>::Describe(TypeBuilder<UIGameContinue>& b) {
    b.Field("_gameContinueEnabled", &UIGameContinue::_gameContinueEnabled)
        .Field("_progressText", &UIGameContinue::_progressText)
        .Field("_levelProgressText", &UIGameContinue::_levelProgressText)
        .Field("_noButtonObject", &UIGameContinue::_noButtonObject)
        .Field("_countUp", &UIGameContinue::_countUp)
        .Field("_maxTime", &UIGameContinue::_maxTime)
        .EntryPoint("Yes", &UIGameContinue::Yes);
}
DEEPSHOT_REGISTER(UIGameContinue);
