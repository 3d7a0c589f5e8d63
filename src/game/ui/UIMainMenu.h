// The main menu: showing it ends a run still on the field, counts the visit in the save record,
// brings up the cross-promotion button and the badge of an unclaimed mission reward.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "game/ui/UIScreen.h"

class UIMainMenu : public UIScreen {
    DEEPSHOT_REFLECT(UIMainMenu);

public:
    static constexpr float MarketingPollSeconds = 0.1f;

    // Screen contract, then: clear a run, "GameFirstPlay" on a fresh save, count and save the
    // visit, cross-promotion (waiting for its data on the first visit), the mission badge.
    void Display(bool displayUIBackground) override;
    // Screen contract, then the cross-promotion button goes away.
    void Hide(bool hideUIBackground) override;
    // Shows the badge only when it is used and a reward before the current mission waits.
    void IsMissionUnclaimed();

    bool FirstTimeMainMenuDisplayed() const { return _firstTimeMainMenuDisplayed; }

private:
    // Polls the cross-promotion data every MarketingPollSeconds of game time, then shows it.
    engine::Task DisplayMarketing();

    bool _missionEnabled = false;
    engine::Ref<engine::GameObject> _unclaimedMissionNotificationContainerObject;
    bool _firstTimeMainMenuDisplayed = true;
    engine::TaskHandle _displayMarketingTask;
};
