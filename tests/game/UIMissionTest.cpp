// Mission board on the shipped layouts: what each row shows, a claim that pays once while the
// reward counts down and the board cannot be closed, "Yes" on the mission-complete question
// leaving only the board on screen, and every screen of the main menu left by its own buttons.
#include "game/progression/UIMission.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/MenuScene.h"
#include "fixtures/SavedFile.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;
using MissionType = MissionController::MissionType;

// Part appends the mission number, which starts at 1, while the arrays in the save record start at
// 0: row Mission2 belongs to index 1.
const std::string Row = "UI/Mission/Panel/Card/List/Content/Mission";

// SetUp builds the menu with the mission and shop screens added and waits on the main menu. Tests
// then fill the save record, open the board through the UIController and read its rows by object
// path, so renaming an object in the layout breaks the helpers here.
class UIMissionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Json scene = MenuScene::Scene();
        Json& objects = scene["objects"];
        // Both inserts go behind the first object of the scene, which keeps its place. The second
        // insert pushes the first one back, so AssetController ends up ahead of MissionController.
        objects.insert(objects.begin() + 1, SceneJson::Single("MissionController"));
        objects.insert(objects.begin() + 1, SceneJson::Single("AssetController"));
        // The UI object is searched by name since the inserts have shifted the positions. Its
        // components are addressed by index, however: the two screen paths must land on the
        // component at index 2, so reordering the components in the scene requires a change here.
        for (Json& object : scene["objects"]) {
            if (object.value("name", "") == "UI") {
                object["components"][2]["_uiMission"] = "UI/Mission";
                object["components"][2]["_uiShop"] = "UI/Shop";
                // The layouts are added as children of UI, which is what makes the paths
                // UI/Mission and UI/Shop set above resolve.
                object["children"].push_back({{"include", "ui/Mission"}});
                object["children"].push_back({{"include", "ui/Shop"}});
            }
        }
        MenuScene::Build(_saveDir, scene);
        Step();
        ui = UIController::Instance();
        ASSERT_NE(ui, nullptr);
        ui->DisplayUIMainMenu();
        Step(30);
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // Mission1 claimed, Mission2 finished, Mission3 current and half done.
    static void ThreeMissionsIn() {
        // The counters are chosen against the targets: 50 completes the first mission, 75
        // completes the second, and 40 of 100 leaves the third open. The record is filled first,
        // since the controller is then told to update its counters before the third mission is
        // made current.
        SaveGameData& record = Record();
        record.MissionCounterArray[0] = 50;
        record.MissionCounterArray[1] = 75;
        record.MissionCounterArray[2] = 40;
        record.MissionClaimedCounterArray[0] = 1;
        // A start balance other than zero lets the claim test tell a payment added to the balance
        // from one that replaces it: 10 + 20 = 30.
        record.Coin = 10;
        MissionController* missions = MissionController::Instance();
        missions->UpdateAllMissionCounters();
        missions->SetMission(MissionType::Mission3);
    }
    static engine::GameObject* Part(int mission, const std::string& part = "") {
        // Part(2, "Reward/Amount") gives the path ending in Mission2/Reward/Amount, and an empty
        // part gives the row object itself.
        return MenuScene::Find(Row + std::to_string(mission) + (part.empty() ? "" : "/" + part));
    }
    static bool Shown(int mission, const std::string& part) {
        // Looks at the whole chain of parents, so a part that is active itself but sits under a
        // hidden one counts as not shown.
        return Part(mission, part)->activeInHierarchy();
    }
    static std::string Reward(int mission) {
        return Part(mission, "Reward/Amount")->GetComponent<engine::Text>()->text();
    }
    // Sends a click through the button's own pointer handler, the way a tap arrives, and does not
    // call the bound action directly.
    static void Press(engine::GameObject* object) {
        engine::PointerEventData press;
        object->GetComponent<engine::Button>()->OnPointerClick(press);
    }
    // The first button under the screen bound to name.
    static engine::GameObject* Bound(const UIScreen& screen, const std::string& name) {
        // Looks for the exact binding name, so a test can find a button by what it does, wherever
        // the layout puts it. Returns null when no button has that binding, which callers must
        // check.
        std::vector<engine::Button*> buttons;
        screen.gameObject()->GetComponentsInChildren<engine::Button>(buttons, false);
        for (engine::Button* button : buttons) {
            const auto& bindings = button->onClick().bindings();
            if (std::find(bindings.begin(), bindings.end(), name) != bindings.end()) {
                return button->gameObject();
            }
        }
        return nullptr;
    }

    UIController* ui = nullptr;
};

// Covers the five states a row can have: claimed, ready to claim, current but unfinished, next in
// line with an info text, and further away with a padlock. Only the second and third rows accept a
// tap.
TEST_F(UIMissionTest, RowsShowClaimedClaimableInProgressAndLockedMissions) {
    ThreeMissionsIn();
    ui->DisplayUIMission();
    Step(30);
    struct Case {
        int mission;
        bool claimed, tapToClaim, reward, locked, padlock, info;
        bool interactable;
    };
    const Case cases[] = {
        {1, true, false, false, false, false, false, false},
        {2, false, true, true, false, false, false, true},
        {3, false, false, true, false, false, false, true},
        {4, false, false, true, true, false, true, false},
        {5, false, false, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        EXPECT_EQ(Shown(c.mission, "Claimed"), c.claimed);
        EXPECT_EQ(Shown(c.mission, "TapToClaim"), c.tapToClaim);
        EXPECT_EQ(Shown(c.mission, "Reward"), c.reward);
        EXPECT_EQ(Shown(c.mission, "Locked"), c.locked);
        // The padlock and the info text are children of Locked and have a meaning only while that
        // part is shown.
        if (c.locked) {
            EXPECT_EQ(Shown(c.mission, "Locked/Padlock"), c.padlock);
            EXPECT_EQ(Shown(c.mission, "Locked/Info"), c.info);
        }
        EXPECT_EQ(Part(c.mission)->GetComponent<engine::Button>()->interactable(), c.interactable);
    }
    EXPECT_EQ(Part(3, "Counter")->GetComponent<engine::Text>()->text(), "40/100");
}

// The money and the claimed mark change in the frame of the tap, and only the number on the row
// runs down afterwards. While it does, neither hiding the board nor a second tap may have an
// effect.
TEST_F(UIMissionTest, AClaimPaysOnceCountsTheRewardDownAndHoldsTheBoardUntilItEnds) {
    ThreeMissionsIn();
    ui->DisplayUIMission();
    Step(30);
    ASSERT_EQ(Reward(2), "20");
    Press(Part(2));
    EXPECT_EQ(Record().Coin, 30) << "paid at once";
    EXPECT_EQ(Record().MissionClaimedCounterArray[1], 1);
    EXPECT_FALSE(ui->UIHideEnabled()) << "the board cannot be closed while the coins fly";
    // Calls the hide although it is disabled, to show that the controller itself refuses it and
    // leaves the board active.
    ui->UIHide();
    EXPECT_EQ(ui->ActiveUI(), UIType::Mission);
    // This second tap falls into the countdown. Its effect would show up in the final balance,
    // which must still be 30.
    Press(Part(2));
    // Twelve frames stop the countdown midway, so the number must lie strictly between 0 and 20.
    Step(12);
    const int shown = std::stoi(Reward(2));
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 20) << "counting down";
    // Twenty coins 0.025 s apart, each flying 0.4 s.
    StepSeconds(0.025 * 19 + 0.4);
    // The wait above is 19 gaps of 0.025 s plus one flight of 0.4 s, 0.875 s in all, on top of the
    // twelve frames, so the last coin has landed.
    EXPECT_EQ(Reward(2), "0");
    EXPECT_TRUE(Shown(2, "Claimed"));
    EXPECT_FALSE(Shown(2, "Reward"));
    EXPECT_TRUE(ui->UIHideEnabled());
    Press(Part(2));
    EXPECT_EQ(Record().Coin, 30) << "paid once";
    EXPECT_EQ(
        MenuScene::Find("UI/Mission/Panel/Card/Header/Coins")->GetComponent<engine::Text>()->text(),
        "30");
    // Reads the file from disk while the board is still open, which shows that the claim is saved
    // without leaving the screen.
    std::ifstream in(SavedFile());
    const Json file = Json::parse(in);
    EXPECT_EQ(file["Coin"], 30);
    EXPECT_EQ(file["MissionClaimedCounterArray"][1], 1);
}

TEST_F(UIMissionTest, AResetGameBringsTheBoardBackToTheFirstMissionWithNothingClaimed) {
    ThreeMissionsIn();
    ui->DisplayUIMission();
    Step(30);
    Press(Part(2));
    // One second is longer than the 0.875 s the coins need. With a shorter wait the hide below
    // would be refused and the board would stay open across the reset.
    StepSeconds(1.0);
    ui->UIHide();
    Step(30);
    // Only the record is reset and the board is not told, so opening it again has to rebuild the
    // rows from the record.
    Record().ResetGame();
    ui->DisplayUIMission();
    Step(30);
    EXPECT_FALSE(Shown(1, "Claimed"));
    EXPECT_FALSE(Shown(1, "Locked"));
    EXPECT_FALSE(Shown(1, "TapToClaim"));
    EXPECT_EQ(Part(1, "Counter")->GetComponent<engine::Text>()->text(), "0/50");
    EXPECT_TRUE(Shown(2, "Locked/Info")) << "the next mission waits for the first";
    EXPECT_FALSE(Shown(2, "Claimed"));
    Press(Part(2));
    EXPECT_EQ(Record().Coin, 0) << "a reward claimed before the reset is not paid again";
}

TEST_F(UIMissionTest, TappingTheUnfinishedMissionOnlyFlashesItsHint) {
    ThreeMissionsIn();
    ui->DisplayUIMission();
    Step(30);
    Press(Part(3));
    // The hint is a flash, so it is measured after 18 frames, while its alpha is above one half. A
    // change to the flash timing may need a different count here.
    Step(18);
    EXPECT_GT(Part(3, "Incomplete")->GetComponent<engine::Text>()->color().a, 0.5f);
    EXPECT_EQ(Record().Coin, 10);
    EXPECT_TRUE(ui->UIHideEnabled());
}

// Game, GameOver and the question are stacked over the main menu from SetUp. Answering yes must
// bring up the board and also move the menu away, since both would otherwise overlap.
TEST_F(UIMissionTest, YesOnTheMissionCompleteQuestionLeavesOnlyTheBoardOnScreen) {
    ui->PushUI(UIType::Game);
    ui->PushUI(UIType::GameOver);
    auto* confirm = ui->ScreenAs<UIConfirm>(UIType::Confirm);
    ASSERT_NE(confirm, nullptr);
    confirm->MissionComplete();
    ASSERT_EQ(ui->ActiveUI(), UIType::Confirm);
    confirm->Yes();
    EXPECT_EQ(ui->ActiveUI(), UIType::Mission);
    StepSeconds(0.5);
    const engine::RectTransform* menu = ui->UIMainMenu()->Animator()->UIRect();
    const engine::RectTransform* board = ui->UIMission()->Animator()->UIRect();
    // Adds the distances on both axes, so the check holds whether the menu slides out sideways or
    // up or down.
    EXPECT_GE(std::fabs(menu->anchoredPosition().x) + std::fabs(menu->anchoredPosition().y),
              UIAnimator::OffScreenOffset)
        << "the menu's hide came last";
    EXPECT_EQ(board->anchoredPosition(), engine::Vector2(0, 0));
}

TEST_F(UIMissionTest, EveryScreenOfTheMainMenuIsLeftByItsOwnButtons) {
    struct Case {
        const char* button; // under UI/MainMenu/Panel
        UIType opens;
        // Usually the main menu, but credits opened from the footer of the menu lead back to the
        // options screen.
        UIType backTo;
    };
    const Case cases[] = {
        {"Buttons/Missions", UIType::Mission, UIType::MainMenu},
        {"Buttons/Shop", UIType::Shop, UIType::MainMenu},
        {"Buttons/Options", UIType::Options, UIType::MainMenu},
        {"Footer/Credits", UIType::Credits, UIType::Options},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ui->DisplayUIMainMenu();
        // Closes screens until the menu is on top. The credits case ends on the options screen, so
        // this keeps the cases independent of their order in the table.
        while (ui->ActiveUI() != UIType::MainMenu) {
            ui->UIHide();
        }
        Step(30);
        Press(MenuScene::Find(std::string("UI/MainMenu/Panel/") + c.button));
        ASSERT_EQ(ui->ActiveUI(), c.opens);
        Step(30);
        // The way back is found by its binding, because each screen has its own layout and no
        // common path for this button.
        engine::GameObject* back = Bound(*ui->ScreenOf(c.opens), "UIController.UIHide");
        ASSERT_NE(back, nullptr) << "the screen has a way back";
        Press(back);
        EXPECT_EQ(ui->ActiveUI(), c.backTo);
        Step(30);
    }
}

} // namespace
