// The HUD's run start and close, the offer buttons' visibility, the end of the ads pause, and
// the mission line: which text its labels show in each state of the chain and how they flash.
#include "game/ui/UIGame.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/marketing/AdController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/marketing/UIMarketingController.h"
#include "game/presentation/AudioController.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameContinue.h"
#include "game/ui/UITutorial.h"
#include "game/util/ColorExtension.h"

#include <string>

namespace {

using MissionType = MissionController::MissionType;
using OfferType = UIGame::DisplayRewardVasedVideoAdType;

// Runs the HUD around a run. Display pushes the screen, starts the world, clears what the last run
// left behind and fills the mission line; Hide takes the banner down and brings the offer button
// back. Between them, Update watches the ads pause kept in the save data and ends it when its time
// is up. The mission labels depend on MissionCompleteDuringGameplay, which UpdateMissionInfo and
// FlairMissionInfo both read, so text and flash speak of the same mission. The helpers here skip
// missing objects, labels and controllers.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(active);
    }
}

// Without a save controller the ads count as not paused, so ShowOffer still shows the button.
bool AdsPaused() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr && save->SaveGameData().AdsTemporarilyDisabled;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) {
        t->set_text(text);
    }
}

void SetShown(const engine::Ref<engine::Text>& label, bool shown) {
    if (engine::Text* t = label.get()) {
        t->gameObject()->SetActive(shown);
    }
}

// Missing data counts as not reached, and a counter that has overshot its maximum counts as
// reached.
bool Reached(const MissionData* data) {
    return data != nullptr && data->CurrentCounter >= data->MaxCounter;
}

// The mission finished during the run: the chain has moved on past it, except at its end,
// where the finished last mission stays current.
const MissionData* FinishedMission(const MissionController& missions) {
    const AssetController* assets = AssetController::Instance();
    if (assets == nullptr) {
        return nullptr;
    }
    MissionType finished = missions.CurrentMissionType();
    // When Mission3 has just been finished, the current mission is Mission4 with its counter not
    // yet full, so one step back gives Mission3. This needs mission values without gaps; Mission1
    // has nothing before it and is left as it is.
    if (!Reached(missions.CurrentMissionData()) && finished != MissionType::Mission1) {
        finished = static_cast<MissionType>(static_cast<int32_t>(finished) - 1);
    }
    return assets->MissionAsset().Find(finished);
}

} // namespace

// Keeps the labels' colours before any flash can change them, since FlairMissionInfo fades back to
// these values.
void UIGame::Awake() {
    UIScreen::Awake();
    TakeInstanceIfEmpty(this);
    if (const engine::Text* counter = _missionCurrentCounterText.get()) {
        _missionCurrentCounterTextSourceColor = counter->color();
    }
    if (const engine::Text* complete = _missionCompleteText.get()) {
        _missionCompleteTextRect = engine::Ref<engine::RectTransform>(complete->rectTransform());
        _missionCompleteTextSourceColor = complete->color();
    }
    // ShowOffer switches on just the button of the chosen type, so the other one has to be put
    // away here.
    if (_displayRewardVasedVideoAdType == OfferType::AdsTemporarilyDisabled) {
        SetActive(_rewardBasedVideoAdCurrencyButtonObject, false);
    } else {
        SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonObject, false);
    }
    ShowOffer();
}

// The currency offer is shown whenever video offers are allowed; the offer to pause ads is also
// hidden while such a pause is running.
void UIGame::ShowOffer() {
    if (!GameController::VideoOffersShown()) {
        SetActive(_rewardBasedVideoAdCurrencyButtonObject, false);
        SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonObject, false);
        return;
    }
    if (_displayRewardVasedVideoAdType == OfferType::AdsTemporarilyDisabled) {
        SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonObject, !AdsPaused());
    } else {
        SetActive(_rewardBasedVideoAdCurrencyButtonObject, true);
    }
}

void UIGame::Display(bool displayUIBackground) {
    // Comes first because it puts Game on the stack: DisplayUITutorial, for one, opens nothing
    // until Game is the active screen.
    UIScreen::Display(displayUIBackground);
    if (GameController* game = GameController::Instance()) {
        game->IncrementGamePlayCounter();
    }
    const UIController* ui = UIController::Instance();
    // The controller's table asks no more of this screen than to be a UIScreen, so the cast may
    // fail, and the tutorial is then skipped.
    if (auto* tutorial = ui != nullptr ? dynamic_cast<UITutorial*>(ui->UITutorial()) : nullptr) {
        tutorial->DisplayTutorial();
    }
    if (WorldController* world = WorldController::Instance()) {
        world->StartGame();
    }
    if (::UIGameContinue* offer = ui != nullptr ? ui->UIGameContinue() : nullptr) {
        offer->GameContinueReset();
    }
    // No offer during the run; Hide brings the button back through ShowOffer.
    SetActive(_displayRewardVasedVideoAdType == OfferType::Currency
                  ? _rewardBasedVideoAdCurrencyButtonObject
                  : _rewardBasedVideoAdAdsTemporarilyDisabledButtonObject,
              false);
    if (MissionController* missions = MissionController::Instance()) {
        // Must precede UpdateMissionInfo, which would otherwise show the mission finished in the
        // previous run.
        missions->ResetMissionCompleteDuringGameplay();
    }
    UpdateMissionInfo();
    if (AdController* ads = AdController::Instance()) {
        ads->DisplayBanner();
    }
    if (UIMarketingController* promotion = UIMarketingController::Instance()) {
        promotion->UpdateCrossPromotionGame();
        promotion->HideCrossPromotion();
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent("UIGame");
    }
}

void UIGame::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (AdController* ads = AdController::Instance()) {
        ads->HideBanner();
    }
    ShowOffer();
}

void UIGame::Update() {
    if (_displayRewardVasedVideoAdType == OfferType::AdsTemporarilyDisabled) {
        CheckAdsTemporarilyDisabled();
    }
}

// Rounds to the nearest minute, and an exact half to the even one: 90 seconds give 2, and 150
// seconds give 2 as well.
int64_t UIGame::RoundedMinutesBetween(int64_t fromSeconds, int64_t toSeconds) {
    const int64_t elapsed = toSeconds - fromSeconds;
    int64_t minutes = elapsed / 60;
    int64_t rest = elapsed % 60;
    // Division in C++ rounds towards zero, so a negative span needs its remainder moved into 0 to
    // 59. For -45 seconds, 0 and -45 become -1 and 15, and the result is -1.
    if (rest < 0) {
        rest += 60;
        --minutes;
    }
    if (rest > 30 || (rest == 30 && minutes % 2 != 0)) {
        ++minutes;
    }
    return minutes;
}

void UIGame::CheckAdsTemporarilyDisabled() {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    SaveGameData& data = save->SaveGameData();
    engine::GameObject* button = _rewardBasedVideoAdAdsTemporarilyDisabledButtonObject.get();
    if (!data.AdsTemporarilyDisabled) {
        const UIController* ui = UIController::Instance();
        // The active screen is checked because this runs every frame: without it the button would
        // come back in the middle of a run, after Display has hidden it.
        if (button != nullptr && !button->activeSelf() && ui != nullptr &&
            ui->ActiveUI() == UIController::UIType::MainMenu) {
            button->SetActive(true);
        }
        return;
    }
    if (button != nullptr && button->activeSelf()) {
        button->SetActive(false);
    }
    const std::optional<int64_t> began =
        AdController::ParseDateTime(data.AdsTemporarilyDisabledTimeLeft);
    if (!began) {
        // Only the ads code writes this field, always readable; a damaged one must not keep
        // ads away for good.
        Debug::LogWarning(UnreadableAdsPauseLog);
    } else if (RoundedMinutesBetween(*began, AdController::LocalNow()) < AdsPauseMinutes) {
        return;
    }
    // Reached by a pause that has run out and by one whose start cannot be read. The button is not
    // touched here; the next check finds the flag cleared and shows it if the main menu is active.
    data.AdsTemporarilyDisabled = false;
    save->SaveGame();
}

void UIGame::UpdateMissionInfo() {
    const MissionController* missions = MissionController::Instance();
    if (missions == nullptr) {
        return;
    }
    // Tested first because the chain may already have moved on, and the current data would then
    // describe the next mission instead of the finished one.
    if (missions->MissionCompleteDuringGameplay()) {
        const MissionData* finished = FinishedMission(*missions);
        static const std::string None; // a reference either way: no copy of the content
        SetText(_missionContentText, finished != nullptr ? finished->Content : None);
        SetText(_missionCurrentCounterText, "");
        SetText(_missionMaxCounterText, "");
        SetShown(_missionCompleteText, true);
        return;
    }
    const MissionData* current = missions->CurrentMissionData();
    // Covers both ends of the chain: a current type past the last mission, and a current mission
    // whose counter is full.
    if (missions->CurrentMissionType() > missions->LastMissionType() || Reached(current)) {
        SetText(_missionContentText, MissionsCompleteText);
        SetText(_missionCurrentCounterText, "");
        SetText(_missionMaxCounterText, "");
    } else if (current != nullptr) {
        SetText(_missionContentText, current->Content);
        SetText(_missionCurrentCounterText, std::to_string(current->CurrentCounter));
        SetText(_missionMaxCounterText, "/" + std::to_string(current->MaxCounter));
    }
    SetShown(_missionCompleteText, false);
}

void UIGame::FlairMissionInfo() {
    const MissionController* missions = MissionController::Instance();
    if (missions == nullptr) {
        return;
    }
    const engine::Color flair = ColorExtension::HexToColor(FlairColorHex);
    if (missions->MissionCompleteDuringGameplay()) {
        // The running tweens are completed before new ones start, so a second flash does not begin
        // from a label that is still scaled or coloured.
        _completePunch.Kill(true);
        _completeFlair.Kill(true);
        _completePunch = engine::DOPunchScale(_missionCompleteTextRect.get(),
                                              engine::Vector3(0.1f, 0.1f, 0.1f), 2.5f, 10, 0.0f);
        engine::Text* complete = _missionCompleteText.get();
        // The colour sequence lasts 0.01 + 1.0 + 1.5 = 2.51 seconds, which keeps it level with the
        // 2.5 second punch above.
        _completeFlair =
            engine::Sequence::Create()
                .Append(engine::DOColor(complete, flair, 0.01f))
                .AppendInterval(1.0f)
                .Append(engine::DOColor(complete, _missionCompleteTextSourceColor, 1.5f));
        if (AudioController* audio = AudioController::Instance()) {
            audio->PlaySoundEffect(AudioController::SoundEffectType::MissionComplete);
        }
        return;
    }
    engine::Text* counter = _missionCurrentCounterText.get();
    _counterFlair.Kill(true);
    // A shorter flash, 0.51 seconds in all, for progress that has not finished a mission.
    _counterFlair =
        engine::Sequence::Create()
            .Append(engine::DOColor(counter, flair, 0.01f))
            .AppendInterval(0.1f)
            .Append(engine::DOColor(counter, _missionCurrentCounterTextSourceColor, 0.4f));
}

template <> void engine::ComponentRegistration<UIGame>::Describe(TypeBuilder<UIGame>& b) {
    // The strings are the names the fields are registered under, odd spelling included, so data
    // stored under them depends on their staying the same.
    b.Field("_displayRewardVasedVideoAdType", &UIGame::_displayRewardVasedVideoAdType)
        .Field("_rewardBasedVideoAdCurrencyButtonObject",
               &UIGame::_rewardBasedVideoAdCurrencyButtonObject)
        .Field("_rewardBasedVideoAdAdsTemporarilyDisabledButtonObject",
               &UIGame::_rewardBasedVideoAdAdsTemporarilyDisabledButtonObject)
        .Field("_missionContentText", &UIGame::_missionContentText)
        .Field("_missionCurrentCounterText", &UIGame::_missionCurrentCounterText)
        .Field("_missionMaxCounterText", &UIGame::_missionMaxCounterText)
        .Field("_missionCompleteText", &UIGame::_missionCompleteText);
}
DEEPSHOT_REGISTER(UIGame);
