// Main menu on the shipped layout: each button reaches its entry point, the visit is counted
// and saved, "GameFirstPlay" goes out on the first display of a fresh save only, the badge of an
// unclaimed mission reward, and no cross-promotion button without a promoted game.
#include "game/ui/UIMainMenu.h"

#include "engine/core/ObjectStore.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/MenuScene.h"
#include "game/debug/Debug.h"
#include "game/marketing/AnalyticsController.h"
#include "game/marketing/UIMarketingController.h"
#include "game/presentation/UIRectScaleAnimator.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;

// Runs the shipped menu scene on a save folder that lasts for the whole test. Calling Build()
// again acts as a restart: objects and memory are new, the file is kept. Tests use this to tell
// what was saved from what was only held in memory.
class UIMainMenuTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Empty settings go in before the scene is built, so nothing configured elsewhere, such as
        // a promoted game, reaches the menu.
        engine::Settings::Override(Json::object());
        Build();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Settings::Reset();
        Debug::ForgetDebugFileForTests();
    }
    // A new program start on the same save folder.
    void Build(Json scene = MenuScene::Scene()) {
        engine::Loop::Reset();
        MenuScene::Build(_saveDir, scene);
        Step();
        ui = UIController::Instance();
        // A failed ASSERT returns from Build() only. From SetUp that skips the test, but a test
        // that calls Build() itself would carry on.
        ASSERT_NE(ui, nullptr);
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // Counts by name over the whole outbox, because other events may stand between or before the
    // ones looked for. Each event is stored as JSON text and is parsed to read its name.
    static int FirstPlayEvents() {
        const AnalyticsOutbox* outbox = AnalyticsController::Instance()->Outbox();
        int count = 0;
        for (size_t i = 0; i < outbox->size(); ++i) {
            if (Json::parse(outbox->event(i))["name"] == "GameFirstPlay") {
                ++count;
            }
        }
        return count;
    }
    static engine::GameObject* Find(const std::string& path) {
        return MenuScene::Find("UI/MainMenu/Panel/" + path);
    }

    UIController* ui = nullptr;
};

TEST_F(UIMainMenuTest, EachButtonOpensItsScreen) {
    const std::pair<const char*, UIType> cases[] = {
        {"Play", UIType::Game},
        {"Buttons/Options", UIType::Options},
        {"Buttons/Missions", UIType::Mission},
        {"Buttons/Shop", UIType::Shop},
        {"Footer/Credits", UIType::Credits},
        {"Footer/Rate", UIType::RateGame},
    };
    for (auto [path, screen] : cases) {
        SCOPED_TRACE(path);
        // A restart for each button, so each press starts from the main menu and not from the
        // screen the last press opened.
        Build();
        ui->DisplayUIMainMenu();
        engine::PointerEventData press;
        // Goes through the button's own click handling, so a wrong or missing link in the layout
        // fails here even if the controller's method works.
        Find(path)->GetComponent<engine::Button>()->OnPointerClick(press);
        EXPECT_EQ(ui->ActiveUI(), screen);
    }
}

TEST_F(UIMainMenuTest, EachDisplayCountsTheVisitAndWritesTheSave) {
    ui->DisplayUIMainMenu();
    ui->DisplayUIOptions();
    // Closing the options displays the menu a second time, which counts as another visit: 1 from
    // the direct display, 2 from the return.
    ui->UIHide();
    ASSERT_EQ(ui->ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(Record().GamePlayCounter, 2);
    // Nothing displays the menu after this restart before the count is read, so 2 is the stored
    // value with no further visit added.
    Build();
    EXPECT_EQ(Record().GamePlayCounter, 2) << "read back from the file";
}

TEST_F(UIMainMenuTest, GameFirstPlayGoesOutOnlyOnTheFirstDisplayOfAFreshSave) {
    ui->DisplayUIMainMenu();
    EXPECT_EQ(FirstPlayEvents(), 1);
    ui->DisplayUIOptions();
    ui->UIHide();
    EXPECT_EQ(FirstPlayEvents(), 1) << "a later display";

    Build();
    // Compared with the count just after the restart instead of with zero, as the outbox may still
    // hold the event sent earlier.
    const int before = FirstPlayEvents();
    ui->DisplayUIMainMenu();
    EXPECT_EQ(FirstPlayEvents(), before) << "the first display after a restart, not a fresh save";
}

TEST_F(UIMainMenuTest, TheBadgeShowsOnlyWhileARewardBeforeTheCurrentMissionIsUnclaimed) {
    Json scene = MenuScene::Scene();
    // The mission badge depends on controllers added only for this test; the asset controller goes
    // in second place and the mission controller at the end.
    scene["objects"].insert(
        scene["objects"].begin() + 1,
        Json{{"name", "AssetController"}, {"components", {{{"type", "AssetController"}}}}});
    scene["objects"].push_back(
        Json{{"name", "MissionController"}, {"components", {{{"type", "MissionController"}}}}});
    for (int claimedFirst : {0, 1}) {
        SCOPED_TRACE(claimedFirst);
        SaveGameData& record = Record();
        record.CurrentMissionType = MissionController::MissionType::Mission3;
        // With Mission3 current, the two entries stand for the missions before it. {0, 1} leaves
        // the first reward unclaimed, so the badge shows; {1, 1} leaves nothing to claim.
        record.MissionClaimedCounterArray = {claimedFirst, 1};
        // Saved because the restart below reads the record from the file. The reference above
        // belongs to the scene being replaced and must not be used after Build(), which is why
        // Record() is called again later.
        ASSERT_TRUE(SaveGameController::Instance()->SaveGame());
        Build(scene);
        ui->DisplayUIMainMenu();
        engine::GameObject* badge = Find("Buttons/Missions/Badge");
        EXPECT_EQ(badge->activeSelf(), claimedFirst == 0);
        // The badge pulses while it shows, and rests at its own size once the reward is taken.
        auto* pulse = badge->GetComponent<UIRectScaleAnimator>();
        ASSERT_NE(pulse, nullptr);
        EXPECT_EQ(pulse->Animating(), claimedFirst == 0);
        StepSeconds(0.3);
        // The scale is compared with a threshold as a yes or no, so one line covers both rounds:
        // above 1.1 while pulsing, not above it at rest. It depends on the pulse having grown that
        // far after 0.3 seconds.
        EXPECT_EQ(badge->transform()->localScale().x > 1.1f, claimedFirst == 0);
        Record().MissionClaimedCounterArray = {1, 1};
        // Called for its effect on the badge, not for its result: it looks at the claims again
        // after the change above, which was made directly in the record.
        badge->GetComponentInParent<UIMainMenu>()->IsMissionUnclaimed();
        Step(2);
        EXPECT_FALSE(badge->activeSelf());
        EXPECT_FALSE(pulse->Animating());
        EXPECT_EQ(badge->transform()->localScale(), engine::Vector3(1, 1, 1));
    }
}

TEST_F(UIMainMenuTest, WithoutAPromotedGameTheCrossPromotionButtonNeverShows) {
    ui->DisplayUIMainMenu();
    // Runs frames after the first display and again after a return to the menu, so a button that
    // slides in late or only on a second visit would be caught.
    Step(30);
    ui->DisplayUIOptions();
    ui->UIHide();
    Step(30);
    const UIMarketingController* marketing = UIMarketingController::Instance();
    ASSERT_NE(marketing, nullptr);
    EXPECT_FALSE(marketing->CrossPromotionDisplayed());
    auto* button = dynamic_cast<engine::RectTransform*>(Find("CrossPromotion")->transform());
    // The button stays in the scene and is kept out of sight by its position, so the check
    // compares its height with the hidden one and not its active state.
    EXPECT_FLOAT_EQ(
        button->anchoredPosition().y,
        UIMarketingController::HiddenPosition(UIMarketingController::CrossPromotionType::Bottom));
}

} // namespace
