// The confirm dialog's questions and the steps Yes takes for each of them.
#include "game/ui/UIConfirm.h"

#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/marketing/AdController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/presentation/AudioController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIOptions.h"

using UIType = UIController::UIType;

namespace {

// Silent when there is no audio controller, so callers need no check.
void ClickSound() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

void Event(const char* name) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent(name);
    }
}

// Does nothing when the controller has no screen of this type; Close follows the same rule.
void Show(const UIController& ui, UIType type, bool displayUIBackground) {
    if (UIScreen* screen = ui.ScreenOf(type)) {
        screen->Display(displayUIBackground);
    }
}

void Close(const UIController& ui, UIType type, bool hideUIBackground) {
    if (UIScreen* screen = ui.ScreenOf(type)) {
        screen->Hide(hideUIBackground);
    }
}

void OpenDialog() {
    if (UIController* ui = UIController::Instance()) {
        ui->DisplayUIConfirm();
    }
}

} // namespace

// Both the question's text and the coins paid in the editor take the amount from here, so the two
// agree.
int32_t UIConfirm::RewardAmount() {
    const AdController* ads = AdController::Instance();
    return ads != nullptr ? ads->AdmobRewardBasedVideoRewardAmount()
                          : AdController::DefaultRewardAmount;
}

void UIConfirm::Setup(ConfirmType type, const std::string& titleText,
                      const std::string& contentText) {
    // Stored before the labels and whether or not they exist, because Yes decides by this value
    // alone and not by the text.
    _confirm = type;
    if (engine::Text* title = _titleText.get()) {
        title->set_text(titleText);
    }
    if (engine::Text* content = _contentText.get()) {
        content->set_text(contentText);
    }
}

// Like the other openers, it calls Setup before OpenDialog, so the dialog never appears with the
// previous question's text or kind.
void UIConfirm::QuitApplication() {
    ClickSound();
    Setup(ConfirmType::QuitApplication, "Exit Game",
          "Would you like to <#820000FF>exit the game</color>?");
    OpenDialog();
}

void UIConfirm::ResetGame() {
    ClickSound();
    Setup(ConfirmType::ResetGame, "Reset Game",
          "Are you sure you want to <#820000FF>reset the game</color>?");
    OpenDialog();
}

void UIConfirm::RewardBasedVideoAdCurrency() {
    ClickSound();
    // The colour and the word come from GameController, and an "s" is added to the word. With an
    // amount of 50 and the word "Coin" the player reads "receive 50 Coins".
    Setup(ConfirmType::RewardBasedVideoAdCurrency, "Reward Video Ad",
          "View this ad to receive <#" + GameController::CurrencyColorHex() + ">" +
              std::to_string(RewardAmount()) + " " + GameController::CurrencyWord() + "s</color>?");
    OpenDialog();
    Event("UIConfirmRewardAd");
}

void UIConfirm::RewardBasedVideoAdsTemporarilyDisabled() {
    ClickSound();
    Setup(ConfirmType::RewardBasedVideoAdsTemporarilyDisabled, "Reward Video Ad",
          "Watch whole video to <#820082FF>remove ads for 1 hour</color>?");
    OpenDialog();
}

// Plays no click sound, unlike the other openers.
void UIConfirm::MissionComplete() {
    Setup(ConfirmType::MissionComplete, "Mission Complete",
          "Would you like to claim your <#820082FF>mission reward</color> now?");
    OpenDialog();
    Event("UIConfirmMission");
}

// Acts on the kind stored by the last Setup. Before any Setup that is QuitApplication, the field's
// default. Screen changes are left to each case: the two video cases call UIHide on the
// controller, while reset and mission close screens in their own methods.
void UIConfirm::Yes() {
    UIController* ui = UIController::Instance();
    switch (_confirm) {
    case ConfirmType::QuitApplication:
        // In the editor the answer has no effect, and the dialog is not closed here.
        if (!engine::Application::isEditor()) {
            engine::Application::Quit(0);
        }
        break;
    case ConfirmType::ResetGame:
        YesResetGame();
        break;
    case ConfirmType::RewardBasedVideoAdCurrency:
        if (ui != nullptr) {
            ui->UIHide();
        }
        // The editor plays no video and pays the coins directly, so the reward can be tried there.
        if (engine::Application::isEditor()) {
            if (GameController* game = GameController::Instance()) {
                game->AddCoin(RewardAmount(), 0.25f);
            }
        } else if (AdController* ads = AdController::Instance()) {
            // The coins come when the video has been watched to the end.
            ads->DisplayRewardBasedVideo(AdController::RewardBasedVideoAdType::Currency);
        }
        // Sent on both paths, even when no ads controller exists and no video was requested; it
        // counts the answer, not the reward.
        Event("UIConfirmRewardAdYes");
        break;
    case ConfirmType::RewardBasedVideoAdsTemporarilyDisabled:
        if (ui != nullptr) {
            ui->UIHide();
        }
        if (AdController* ads = AdController::Instance()) {
            // As with the coins, the editor grants the reward at once, while elsewhere the type
            // passed with the video names the reward it is for.
            if (engine::Application::isEditor()) {
                ads->AdsTemporarilyDisabled();
            } else {
                ads->DisplayRewardBasedVideo(
                    AdController::RewardBasedVideoAdType::AdsTemporarilyDisabled);
            }
        }
        break;
    case ConfirmType::MissionComplete:
        YesMissionComplete();
        break;
    }
}

// Resets the running game first, then the saved record, then changes screens. Each controller is
// optional, and a missing one skips only its own step.
void UIConfirm::YesResetGame() {
    if (GameController* game = GameController::Instance()) {
        game->ResetGameCounters();
        game->SetScore(0, 0.2f);
        game->SetCoin(0, 0.2f);
    }
    if (SaveGameController* save = SaveGameController::Instance()) {
        // The record is reset before SaveGame, so that what gets written is the reset state.
        save->SaveGameData().ResetGame();
        save->SaveGame();
    }
    Hide(true);
    if (UIController* ui = UIController::Instance()) {
        Close(*ui, UIType::Options, false);
        Show(*ui, UIType::MainMenu, false);
    }
    // Refreshed after the counters and the record have been reset, so the options screen does not
    // keep values from before. The cast gives null for a missing screen or one of another type.
    if (UIController* ui = UIController::Instance()) {
        if (auto* options = dynamic_cast<UIOptions*>(ui->UIOptions())) {
            options->UpdateGameUI();
        }
    }
    ClickSound();
}

// Closes the dialog first, then the screens beneath it, and ends on the mission screen. Only the
// dialog and the game-over screen are told to hide the background; the later calls pass false.
void UIConfirm::YesMissionComplete() {
    ClickSound();
    Hide(true);
    if (UIController* ui = UIController::Instance()) {
        // The game-over screen's own steps (time scale, banner) come with that screen.
        Close(*ui, UIType::GameOver, true);
        Close(*ui, UIType::Game, false);
        // The main menu is displayed and hidden again before the mission screen opens, so both of
        // its steps run on the way there.
        Show(*ui, UIType::MainMenu, false);
        Close(*ui, UIType::MainMenu, false);
        Show(*ui, UIType::Mission, false);
    }
    Event("UIConfirmMissionYes");
}

template <> void engine::ComponentRegistration<UIConfirm>::Describe(TypeBuilder<UIConfirm>& b) {
    // The question's kind is not a scene field, so it starts from its default. YesResetGame and
    // YesMissionComplete are not entry points either; they are reached through Yes.
    b.Field("_titleText", &UIConfirm::_titleText)
        .Field("_contentText", &UIConfirm::_contentText)
        .EntryPoint("QuitApplication", &UIConfirm::QuitApplication)
        .EntryPoint("ResetGame", &UIConfirm::ResetGame)
        .EntryPoint("RewardBasedVideoAdCurrency", &UIConfirm::RewardBasedVideoAdCurrency)
        .EntryPoint("RewardBasedVideoAdsTemporarilyDisabled",
                    &UIConfirm::RewardBasedVideoAdsTemporarilyDisabled)
        .EntryPoint("MissionComplete", &UIConfirm::MissionComplete)
        .EntryPoint("Yes", &UIConfirm::Yes);
}
DEEPSHOT_REGISTER(UIConfirm);
