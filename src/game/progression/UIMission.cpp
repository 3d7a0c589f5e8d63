// The mission board screen: its rows in chain order, the coin layer and the list's scroll.
#include "game/progression/UIMission.h"

#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/marketing/AnalyticsController.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIViewCoin.h"

#include <algorithm>

// Awake gathers the mission rows under the container, and a row's place in that list is from then
// on its mission index. Display refreshes the rows from the current chain position and the claimed
// flags in the save, then moves the coin layer to the end of its siblings. Hide undoes that,
// scrolls the list back to the top and returns the pooled coins. The screen only reads mission
// progress here and does not change it.
void UIMission::Awake() {
    UIScreen::Awake();
    // Claimed rewards in the save, as the board last wrote them.
    engine::RunReport::SetProvider("missions", [] {
        int64_t claimed = 0;
        if (SaveGameController* save = SaveGameController::Instance()) {
            const auto& flags = save->SaveGameData().MissionClaimedCounterArray;
            claimed = std::count(flags.begin(), flags.end(), 1);
        }
        return nlohmann::ordered_json{{"claimed", claimed}};
    });
    // Emptied first so that the indexes start at 0 again whenever the rows are gathered.
    _missionArray.clear();
    if (engine::RectTransform* container = _missionContainerRect.get()) {
        std::vector<Mission*> rows;
        container->gameObject()->GetComponentsInChildren<Mission>(rows, true);
        const MissionController* missions = MissionController::Instance();
        for (size_t i = 0; i < rows.size(); ++i) {
            _missionArray.emplace_back(rows[i]);
            // Rows beyond the last mission are switched off: if that is Mission30, value 29, rows
            // 0 to 29 remain and row 30 onwards disappears. Without a mission controller no row is
            // switched off.
            if (missions != nullptr &&
                static_cast<int32_t>(i) > static_cast<int32_t>(missions->LastMissionType())) {
                rows[i]->gameObject()->SetActive(false);
            }
        }
    }
    _missionScroll = gameObject()->GetComponentInChildren<engine::ScrollRect>(true);
    ScrollToTop();
}

void UIMission::ScrollToTop() {
    if (engine::ScrollRect* scroll = _missionScroll.get()) {
        // Movement is stopped first, otherwise a list still gliding would drift away from the
        // position set next. In that position 1 is the top of the vertical axis.
        scroll->StopMovement();
        scroll->set_normalizedPosition({0, 1});
    }
}

void UIMission::Display(bool displayUIBackground) {
    UIScreen::Display(displayUIBackground);
    UpdateDisplay();
    UpdateCoinCounter(0.0f);
    if (engine::RectTransform* coins = _coinCointainerRect.get()) {
        // Pairs with SetAsFirstSibling in Hide. Later siblings are drawn over earlier ones, so the
        // coins lie above the board only while it is open.
        coins->SetAsLastSibling();
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent("UIMission");
    }
}

void UIMission::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (engine::RectTransform* coins = _coinCointainerRect.get()) {
        coins->SetAsFirstSibling();
    }
    ScrollToTop();
    if (PoolController* pool = PoolController::Instance()) {
        // Returns every pooled object of the Coin type, not just those this screen may have taken.
        pool->ReturnAllPooledObjects(PoolController::PoolType::Coin);
    }
}

void UIMission::UpdateDisplay() {
    const MissionController* missions = MissionController::Instance();
    SaveGameController* save = SaveGameController::Instance();
    if (missions == nullptr || save == nullptr) {
        return;
    }
    const SaveGameData& record = save->SaveGameData();
    const auto current = static_cast<int32_t>(missions->CurrentMissionType());
    for (size_t i = 0; i < _missionArray.size(); ++i) {
        Mission* row = _missionArray[i].get();
        // Leaves out the rows that Awake switched off, along with any other inactive row.
        if (row == nullptr || !row->gameObject()->activeSelf()) {
            continue;
        }
        const auto index = static_cast<int32_t>(i);
        // The first argument is true for missions not reached yet: with the current index at 4,
        // rows 0 to 4 get false and rows from 5 on get true.
        row->UpdateDisplay(current < index, record.MissionClaimedCounterArray.at(i) != 0);
    }
}

void UIMission::UpdateCoinCounter(float duration) {
    if (UIViewCoin* counter = _uiViewCoin.get()) {
        counter->UpdateCoinText(duration);
    }
}

template <> void engine::ComponentRegistration<UIMission>::Describe(TypeBuilder<UIMission>& b) {
    b.Field("_coinCointainerRect", &UIMission::_coinCointainerRect)
        .Field("_coinRect", &UIMission::_coinRect)
        .Field("_missionContainerRect", &UIMission::_missionContainerRect)
        .Field("_coinPool", &UIMission::_coinPool)
        .Field("_coinAnimationType", &UIMission::_coinAnimationType)
        .Field("_animationDuration", &UIMission::_animationDuration)
        .Field("_uiViewCoin", &UIMission::_uiViewCoin)
        .Check("_missionContainerRect", [](const UIMission& m) -> std::string {
            const engine::RectTransform* container = m._missionContainerRect.get();
            // An unset container gives no message, in line with Awake, which then simply has no
            // rows.
            if (container == nullptr) {
                return {};
            }
            // The row count is limited because UpdateDisplay uses the row index on the claimed
            // array, where at() throws for an index past the end.
            std::vector<Mission*> rows;
            container->gameObject()->GetComponentsInChildren<Mission>(rows, true);
            // A row's place is the mission it shows.
            return rows.size() > SaveGameData::MissionCount ? "more rows than missions"
                                                            : std::string();
        });
}
DEEPSHOT_REGISTER(UIMission);
