// The pause screen on the shipped layout: refused during the run's opening animation, freezing
// the run while it is up, its Resume and Menu buttons as the scene binds them, and the pause
// when the window loses focus or is minimised.
#include "game/ui/UIPause.h"

#include "engine/core/Time.h"
#include "engine/input/SdlInput.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/HudScene.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"

#include <SDL.h>

namespace {

using UIType = UIController::UIType;
using GameStateType = WorldController::GameStateType;

// Each test starts with the game screen up and the run still in its opening animation.
// ReachFirstTap takes it to the point where it waits for the player, and InputStartGame from there
// into play.
class UIPauseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::ForgetDebugFileForTests();
        ShaftRunScene::Build(_saveDir, HudScene::Scene());
        ui = UIController::Instance();
        world = WorldController::Instance();
        Step();
        ui->DisplayUIGame();
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }
    void ReachFirstTap() {
        // Runs at most 120 frames. The assertion after the loop ends only this helper and not the
        // calling test, but it does mark the test as failed.
        for (int i = 0; i < 120 && world->GameState() != GameStateType::GameStart; ++i) {
            Step();
        }
        ASSERT_EQ(world->GameState(), GameStateType::GameStart);
    }

    // Hands the event straight to the input code and past SDL's own queue, so no real window has
    // to lose focus. The remaining fields of the event are zero.
    static void SendWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        engine::SdlInput::HandleEvent(e, {540.0f, 960.0f}, {540.0f, 960.0f});
    }

    UIController* ui = nullptr;
    WorldController* world = nullptr;
};

TEST_F(UIPauseTest, PauseIsRefusedDuringTheOpeningAnimationAndFreezesTheRunOtherwise) {
    ASSERT_EQ(world->GameState(), GameStateType::GameStartAnimation);
    // The click itself succeeds even during the animation. The refusal shows in the active screen
    // and in a time scale that stays at 1.
    ASSERT_TRUE(HudScene::Click("HUD/Panel/PauseButton"));
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    ReachFirstTap();
    ASSERT_TRUE(HudScene::Click("HUD/Panel/PauseButton"));
    EXPECT_EQ(ui->ActiveUI(), UIType::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Frames go on during the pause while the scaled clock gets nothing added, so the two times
    // can be compared for exact equality.
    const double before = engine::Time::timeAsDouble();
    StepSeconds(1.0);
    EXPECT_EQ(engine::Time::timeAsDouble(), before) << "game time stands still";
}

TEST_F(UIPauseTest, ResumeButtonClosesThePauseAndTheRunGoesOn) {
    ReachFirstTap();
    ui->DisplayUIPause();
    ASSERT_TRUE(HudScene::Click("UI/Pause/Panel/Card/Resume"));
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// One button has to close two layers, the pause and the game screen below it, and also restore the
// time scale, or the menu would open with time standing still.
TEST_F(UIPauseTest, MenuButtonClosesThePauseAndTheHudAndBringsTheOfferBack) {
    ReachFirstTap();
    ui->DisplayUIPause();
    ASSERT_TRUE(HudScene::Click("UI/Pause/Panel/Card/Home"));
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(UIGame::Instance()->CurrencyButton()->activeSelf());
}

// Waiting for the first tap does not count as play, so the first loss of focus must change
// nothing. Only after InputStartGame does the same event pause the run.
TEST_F(UIPauseTest, LosingFocusOrMinimisingPausesARunInPlayAndOnlyThePlayerResumesIt) {
    ReachFirstTap();
    SendWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_EQ(ui->ActiveUI(), UIType::Game) << "no run in play yet: nothing to pause";
    SendWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();

    world->InputStartGame();
    Step();
    ASSERT_TRUE(world->PlayingGame());
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(static_cast<int>(away));
        SendWindow(away);
        Step();
        EXPECT_EQ(ui->ActiveUI(), UIType::Pause);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // Each event is answered by its own counterpart, restored for minimised and gained for
        // lost focus, and neither may end the pause.
        SendWindow(away == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED
                                                     : SDL_WINDOWEVENT_FOCUS_GAINED);
        Step();
        EXPECT_EQ(ui->ActiveUI(), UIType::Pause) << "the player resumes, not the focus";
        // Resuming by button puts the run back into play, which the second round of the loop needs
        // as its starting point.
        ASSERT_TRUE(HudScene::Click("UI/Pause/Panel/Card/Resume"));
        ASSERT_TRUE(world->PlayingGame());
    }
}

} // namespace
