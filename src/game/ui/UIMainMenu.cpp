// The main menu's own steps on display and hide, the marketing wait and the mission badge.
#include "game/ui/UIMainMenu.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/marketing/UIMarketingController.h"
#include "game/presentation/UIRectScaleAnimator.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"

// Showing the menu clears a played run, counts the visit in the save record and brings up the
// promotion and the mission badge. Each controller is looked up when its step comes, and the step
// is skipped if there is none. The first showing starts DisplayMarketing, which polls until the
// promotion data is loaded, while later showings ask for the promotion directly. The badge can
// also be refreshed alone through IsMissionUnclaimed.
void UIMainMenu::Display(bool displayUIBackground) {
    UIScreen::Display(displayUIBackground);
    const GameController* game = GameController::Instance();
    // This is the game's own counter, separate from the saved one raised below.
    if (game != nullptr && game->GamePlayCounter() > 0) {
        if (WorldController* world = WorldController::Instance()) {
            world->ClearGame();
        }
    }
    if (SaveGameController* save = SaveGameController::Instance()) {
        SaveGameData& data = save->SaveGameData();
        // Tested before the increment: the first visit finds 0, sends the event and leaves 1, so
        // later visits on that save stay silent.
        if (data.GamePlayCounter <= 0) {
            if (AnalyticsController* analytics = AnalyticsController::Instance()) {
                analytics->CustomEvent("GameFirstPlay");
            }
        }
        ++data.GamePlayCounter;
        save->SaveGame();
    }
    if (_firstTimeMainMenuDisplayed) {
        // Cleared before the task starts, so this object starts the polling only once.
        _firstTimeMainMenuDisplayed = false;
        _displayMarketingTask = StartTask(DisplayMarketing());
    } else if (UIMarketingController* marketing = UIMarketingController::Instance()) {
        marketing->DisplayCrossPromotion();
    }
    IsMissionUnclaimed();
}

void UIMainMenu::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (UIMarketingController* marketing = UIMarketingController::Instance()) {
        marketing->HideCrossPromotion();
    }
}

engine::Task UIMainMenu::DisplayMarketing() {
    for (;;) {
        // Looked up anew each round, so a controller that appears late is still found; the wait
        // has no time limit.
        UIMarketingController* marketing = UIMarketingController::Instance();
        if (marketing != nullptr && marketing->CrossPromotionGameLoaded()) {
            marketing->DisplayCrossPromotion();
            co_return;
        }
        co_await engine::WaitForSeconds{MarketingPollSeconds};
    }
}

void UIMainMenu::IsMissionUnclaimed() {
    engine::GameObject* badge = _unclaimedMissionNotificationContainerObject.get();
    if (badge == nullptr) {
        return;
    }
    const MissionController* missions = MissionController::Instance();
    UIRectScaleAnimator* pulse = badge->GetComponent<UIRectScaleAnimator>();
    if (_missionEnabled && missions != nullptr && missions->IsMissionUnclaimed()) {
        badge->SetActive(true);
        if (pulse != nullptr) {
            pulse->StartAnimation();
        }
        return;
    }
    // With missions switched off the animator is left alone and only the badge is hidden.
    if (_missionEnabled && pulse != nullptr) {
        pulse->StopAnimation();
    }
    badge->SetActive(false);
}

template <> void engine::ComponentRegistration<UIMainMenu>::Describe(TypeBuilder<UIMainMenu>& b) {
    b.Field("_missionEnabled", &UIMainMenu::_missionEnabled)
        .Field("_unclaimedMissionNotificationContainerObject",
               &UIMainMenu::_unclaimedMissionNotificationContainerObject)
        .EntryPoint("IsMissionUnclaimed", &UIMainMenu::IsMissionUnclaimed);
}
DEEPSHOT_REGISTER(UIMainMenu);
