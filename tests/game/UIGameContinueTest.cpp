// The continue offer on the shipped layout after a real death: where it refuses to open, the
// countdown and the No button on real time while the game stands still, the timeout, the one
// offer per run, and Yes in the editor and outside it.
#include "game/ui/UIGameContinue.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/HudScene.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/ui/UIController.h"

#include <string>

namespace {

using UIType = UIController::UIType;
using GameStateType = WorldController::GameStateType;
using engine::RuntimePlatform;

// Plays real deaths in the HUD scene, so the offer opens through the world and the controller as
// it does in a run, and not by a direct call.
class UIGameContinueTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::ForgetDebugFileForTests();
        if (!engine::Device::IsNetworkReachable()) {
            // Skipping in SetUp also skips the test body, so the null ui, world and offer are
            // never used there. TearDown still runs.
            GTEST_SKIP() << "the offer needs a network interface";
        }
        ShaftRunScene::Build(_saveDir, HudScene::Scene());
        ui = UIController::Instance();
        world = WorldController::Instance();
        offer = ui->UIGameContinue();
        ASSERT_NE(offer, nullptr);
        Step();
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }

    // A run shown on the HUD, started, then the character dies and the death plays out.
    void StartRunAndDie() {
        // After a finished run this starts the next one from the game-over screen. If the test has
        // already opened the HUD, it is not opened twice.
        if (ui->ActiveUI() != UIType::Game) {
            ui->DisplayUIGame();
        }
        // Bounded to 120 frames, so a run that never becomes ready fails at the assertion below
        // instead of hanging.
        for (int i = 0; i < 120 && world->GameState() != GameStateType::GameStart; ++i) {
            Step();
        }
        ASSERT_EQ(world->GameState(), GameStateType::GameStart);
        world->InputStartGame();
        Step();
        Die();
    }
    void Die() {
        world->GameOver();
        // Just long enough for the death to play out and the next screen to open. The countdown
        // test counts its seconds from this point.
        StepSeconds(1.05);
    }
    std::string Countdown() const {
        return HudScene::Find("UI/GameContinue/Panel/Card/Countdown/Number")
            ->GetComponent<engine::Text>()
            ->text();
    }
    bool NoButtonShown() const { return offer->NoButtonObject()->activeSelf(); }

    UIController* ui = nullptr;
    WorldController* world = nullptr;
    UIGameContinue* offer = nullptr;
};

TEST_F(UIGameContinueTest, OfferOpensOnlyOnlineNotOnTheDesktopAndOnAPhoneOnlyWithAVideoLoaded) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        bool offline;
        UIType shown;
    };
    const Case cases[] = {
        {"editor", RuntimePlatform::WindowsEditor, false, UIType::GameContinue},
        {"desktop, which has no videos", RuntimePlatform::Desktop, false, UIType::GameOver},
        {"phone without a video", RuntimePlatform::Android, false, UIType::GameOver},
        {"offline", RuntimePlatform::WindowsEditor, true, UIType::GameOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Platform and network are set before the death, because the choice between offer and game
        // over is made when it has played out.
        engine::Application::SetPlatform(c.platform);
        engine::Device::SetForcedOffline(c.offline);
        StartRunAndDie();
        EXPECT_EQ(ui->ActiveUI(), c.shown);
        // The chance counts as used even where the offer was refused.
        EXPECT_TRUE(offer->GameContinueUsed());
        if (ui->ActiveUI() == UIType::GameContinue) {
            // Declining brings every case to game over, where the next pass can start a new run.
            ui->UIHide();
        }
        ASSERT_EQ(ui->ActiveUI(), UIType::GameOver);
    }
}

TEST_F(UIGameContinueTest, CountdownAndNoButtonRunOnRealTimeWhileTheGameStandsStill) {
    StartRunAndDie();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    // Game time is frozen, so the number can only fall if the countdown reads unscaled time.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Countdown(), "10");
    EXPECT_FALSE(NoButtonShown());
    // The No button appears somewhere between 0.65 and 0.75 seconds.
    StepSeconds(0.65);
    EXPECT_FALSE(NoButtonShown());
    StepSeconds(0.1);
    EXPECT_TRUE(NoButtonShown());

    struct Mark {
        double at; // seconds since the offer opened
        const char* shown;
    };
    double elapsed = 0.75;
    // Times are absolute, so each step covers only the difference, first 1.0 - 0.75 = 0.25. The
    // number is the remaining time rounded to nearest: at 5.2 s, 4.8 left shows 5, and at 9.6 s,
    // 0.4 left shows 0 while the offer is still open.
    for (const Mark& m : {Mark{1.0, "9"}, Mark{5.2, "5"}, Mark{9.0, "1"}, Mark{9.6, "0"}}) {
        StepSeconds(m.at - elapsed);
        elapsed = m.at;
        EXPECT_EQ(Countdown(), m.shown) << m.at << " s";
        EXPECT_EQ(ui->ActiveUI(), UIType::GameContinue);
    }
    // Completes the ten seconds: 9.6 + 0.4.
    StepSeconds(0.4);
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
    EXPECT_EQ(world->GameState(), GameStateType::GameOver);
    EXPECT_FALSE(NoButtonShown());
}

TEST_F(UIGameContinueTest, OneFrameThatOverrunsTheTimerStillCloses) {
    StartRunAndDie();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    StepSeconds(9.8);
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    // One long frame jumps from 9.8 to 10.3 seconds, so the timer must close on passing its end
    // and not on hitting it exactly.
    Step(1, 0.5);
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
}

TEST_F(UIGameContinueTest, YesInTheEditorContinuesAndTheRunIsOfferedOnlyOnce) {
    StartRunAndDie();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    ASSERT_TRUE(HudScene::Click("UI/GameContinue/Panel/Card/Yes"));
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_EQ(world->GameState(), GameStateType::GameContinueAnimation);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Lets the continue animation end before the same run dies again.
    StepSeconds(1.1);
    Die();
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver) << "the second death of a run";

    // Going back to the game from game over begins a new run, which makes the offer available
    // again.
    ui->DisplayUIGame();
    StartRunAndDie();
    EXPECT_EQ(ui->ActiveUI(), UIType::GameContinue) << "the next run";
}

TEST_F(UIGameContinueTest, NoButtonDeclinesTheOffer) {
    StartRunAndDie();
    // The button is hidden at first and shown by 0.75 seconds, so the click has to wait for it.
    StepSeconds(0.8);
    ASSERT_TRUE(HudScene::Click("UI/GameContinue/Panel/Card/No"));
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
    EXPECT_EQ(world->GameState(), GameStateType::GameOver);
}

} // namespace
