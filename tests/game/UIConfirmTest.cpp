// Confirm dialog: the texts of each question, what Yes and No do for the exit and reset
// questions and the mission-complete question, and where the background goes when it closes.
#include "game/ui/UIConfirm.h"

#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/DialogScene.h"
#include "fixtures/SavedFile.h"
#include "game/core/GameController.h"
#include "game/marketing/AdController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Type = UIConfirm::ConfirmType;

// Runs a real UIConfirm component in a scene that also holds the screens its answers can lead to.
// The inherited Push sets the stack directly, while ui and background are the controller and the
// shared background of the scene built last.
class UIConfirmTest : public DialogFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Build();
    }
    // Kept apart from SetUp because the background test builds a new scene for each of its cases.
    // Setting the platform here also undoes a platform that a test switched to earlier.
    void Build() {
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        BuildScene("UIConfirmTest",
                   {{"_uiGame", "Game"},
                    {"_uiMainMenu", "MainMenu"},
                    {"_uiOptions", "Options"},
                    {"_uiMission", "Mission"},
                    {"_uiGameOver", "GameOver"},
                    {"_uiConfirm", "Confirm"}},
                   "Confirm",
                   {{"type", "UIConfirm"},
                    {"_titleText", "UI/Confirm/Title"},
                    {"_contentText", "UI/Confirm/Content"}},
                   {"Title", "Content"}, {});
        // Fetched again on every build, since the component of the previous scene must not be used
        // after a new one replaces it.
        confirm = engine::ObjectStore::Find("Confirm")->GetComponent<UIConfirm>();
    }
    void TearDown() override {
        // The platform is static state that outlives the fixture, so it is put back for the tests
        // that follow.
        engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
        EngineFixture::TearDown();
    }

    UIConfirm* confirm = nullptr;
};

TEST_F(UIConfirmTest, EachQuestionSetsItsKindAndTextsAndOpensTheDialog) {
    struct Case {
        const char* opener;
        Type type;
        const char* title;
        const char* content;
    };
    const Case cases[] = {
        {"QuitApplication", Type::QuitApplication, "Exit Game",
         "Would you like to <#820000FF>exit the game</color>?"},
        {"ResetGame", Type::ResetGame, "Reset Game",
         "Are you sure you want to <#820000FF>reset the game</color>?"},
        {"RewardBasedVideoAdCurrency", Type::RewardBasedVideoAdCurrency, "Reward Video Ad",
         "View this ad to receive <#FFD700FF>20 coins</color>?"},
        {"RewardBasedVideoAdsTemporarilyDisabled", Type::RewardBasedVideoAdsTemporarilyDisabled,
         "Reward Video Ad", "Watch whole video to <#820082FF>remove ads for 1 hour</color>?"},
        {"MissionComplete", Type::MissionComplete, "Mission Complete",
         "Would you like to claim your <#820082FF>mission reward</color> now?"},
    };
    // One push serves the whole loop, because the UIHide at the end of each pass removes only the
    // dialog and leaves the main menu on top.
    Push({UIType::MainMenu});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // Called by its string name through the registry, so a question that is not registered as
        // an entry point fails here even if the method itself works.
        ASSERT_TRUE(
            engine::ComponentRegistry::InvokeEntryPoint(std::string("UIConfirm.") + c.opener));
        EXPECT_EQ(confirm->Confirm(), c.type);
        EXPECT_EQ(confirm->TitleText()->text(), c.title);
        EXPECT_EQ(confirm->ContentText()->text(), c.content);
        EXPECT_EQ(ui->UIStack(), With({UIType::MainMenu, UIType::Confirm}));
        ui->UIHide();
    }
}

// The texts change even though the dialog is refused over Pause, so a changed title does not prove
// that the question is on screen. What counts is the top of the stack.
TEST_F(UIConfirmTest, QuestionOverAScreenThatTakesNoDialogSetsTextsButOpensNothing) {
    Push({UIType::Game, UIType::Pause});
    confirm->ResetGame();
    EXPECT_EQ(confirm->TitleText()->text(), "Reset Game");
    EXPECT_EQ(ui->ActiveUI(), UIType::Pause);
}

TEST_F(UIConfirmTest, BackOnMainMenuAsksToExitYesQuitsWithCodeZeroExceptInTheEditorNoCloses) {
    Push({UIType::MainMenu});
    // Back on the main menu has no screen to return to, so the controller asks the exit question
    // instead of popping the stack.
    ui->UIHide();
    EXPECT_EQ(confirm->TitleText()->text(), "Exit Game");
    EXPECT_EQ(ui->ActiveUI(), UIType::Confirm);

    // The editor is a test run: quitting is skipped there; the desktop game quits, as phones do.
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    // The editor case has to come first: once a quit has been requested, the check that none was
    // requested could no longer pass.
    confirm->Yes();
    EXPECT_FALSE(engine::Application::quitRequested());
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    confirm->Yes();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 0);

    // Yes on the exit question leaves the dialog on the stack, so this call closes it. Had Yes
    // already closed it, this call would be back on the main menu and open the question again.
    ui->UIHide(); // No
    EXPECT_EQ(ui->UIStack(), With({UIType::MainMenu}));
}

TEST_F(UIConfirmTest, ResetYesClearsProgressKeepsWhatResetKeepsAndLandsOnMainMenu) {
    // Held by reference across the reset, so the checks below also require the reset to change
    // this same record. Each value is set first so that clearing and keeping give different
    // results.
    SaveGameData& record = SaveGameController::Instance()->SaveGameData();
    record.Coin = 40;
    record.HighScore = 900;
    record.TutorialEnabled = false;
    record.UIRateGameEnabled = false;
    record.UIRateGameNextShowTime = 12345;
    record.AdsDelayCounter = 3;
    // Pushing and popping the main menu makes it the last screen popped and leaves Options alone
    // above the bottom entry.
    Push({UIType::MainMenu});
    ui->PopUI();
    Push({UIType::Options});

    confirm->ResetGame();
    ui->UIHide(); // No leaves everything as it was
    EXPECT_EQ(ui->UIStack(), With({UIType::Options}));
    EXPECT_EQ(record.Coin, 40);

    confirm->ResetGame();
    confirm->Yes();
    EXPECT_EQ(ui->UIStack(), With({UIType::MainMenu}));
    // Progress goes back to its start: coins 40 to 0, high score 900 to 0, tutorial on again. The
    // rating answer, its next show time and the ad counter are not progress and survive.
    EXPECT_EQ(record.Coin, 0);
    EXPECT_EQ(record.HighScore, 0);
    EXPECT_TRUE(record.TutorialEnabled);
    EXPECT_FALSE(record.UIRateGameEnabled);
    EXPECT_EQ(record.UIRateGameNextShowTime, 12345);
    EXPECT_EQ(record.AdsDelayCounter, 3);
    EXPECT_TRUE(std::filesystem::exists(SavedFile()));
}

// The stack goes from Game, GameOver, Confirm to Mission alone, so Yes has to leave the finished
// run as well as the dialog.
TEST_F(UIConfirmTest, MissionCompleteYesOverGameOverLandsOnTheMissionBoard) {
    Push({UIType::Game, UIType::GameOver});
    confirm->MissionComplete();
    confirm->Yes();
    EXPECT_EQ(ui->UIStack(), With({UIType::Mission}));
}

TEST_F(UIConfirmTest, ClosingHandsTheBackgroundToAnOverlayBelowOrTakesItAway) {
    struct Case {
        const char* what;
        Stack below;
        bool handedBack;
    };
    const Case cases[] = {
        {"over the game-over screen", {UIType::Game, UIType::GameOver}, true},
        {"over the main menu", {UIType::MainMenu}, false},
        {"over the mission board", {UIType::Mission}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        Push(c.below);
        // Push changes only the stack and moves no screen, so the background has to be brought to
        // the game-over screen by hand. Otherwise the dialog would have nothing to hand back.
        if (c.handedBack) {
            // The game-over screen carries the background behind its panel.
            ui->ScreenOf(UIType::GameOver)->Animator()->DisplayBackgroundAnimation();
            StepSeconds(1);
        }
        confirm->MissionComplete();
        // Each wait gives the running animation a full second to end before the next action or
        // check.
        StepSeconds(1);
        ui->UIBackground(); // a tap on the background is No
        StepSeconds(1);
        EXPECT_EQ(ui->UIStack(), With(c.below));
        if (c.handedBack) {
            EXPECT_EQ(background->parent(), ui->UIGameOver()->transform());
            EXPECT_EQ(background->anchoredPosition(), engine::Vector2(0, 0));
        } else {
            EXPECT_NE(background->anchoredPosition(), engine::Vector2(0, 0));
        }
    }
}

TEST_F(UIConfirmTest, CoinVideoYesInTheEditorPaysTheVideoAmountOnceWithoutAVideo) {
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    SaveGameData& record = SaveGameController::Instance()->SaveGameData();
    // The balance is read first, so the check is on the difference and does not depend on the
    // coins a new record starts with.
    const int32_t coins = record.Coin;
    Push({UIType::MainMenu});
    confirm->RewardBasedVideoAdCurrency();
    confirm->Yes();
    // Thirty frames leave room for a payment that arrives later than the Yes call, and the exact
    // sum below would also show a second payment within them.
    Step(30);
    EXPECT_EQ(record.Coin, coins + AdController::DefaultRewardAmount);
    EXPECT_EQ(ui->UIStack(), With({UIType::MainMenu}));
}

} // namespace
