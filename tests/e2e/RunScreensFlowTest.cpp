// The run's screens on the shipped game scene, played as a player would (taps on the buttons,
// the back key, deaths through the character's damage): tutorial, pause, continue offer, game
// over, retry, the rate prompt from the fifth game over, and the menus' back actions.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "fixtures/AgeGate.h"
#include "fixtures/DisplayFixture.h"
#include "fixtures/ShippedGameStart.h"
#include "game/bot/TapTarget.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIController.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using UIType = UIController::UIType;
using GameStateType = WorldController::GameStateType;

class RunScreensFlowTest : public DisplayFixture {
protected:
    static constexpr float ScreenWidth = 540.0f;
    static constexpr float ScreenHeight = 960.0f;

    void SetUp() override {
        DisplayFixture::SetUp();
        Open(static_cast<int>(ScreenWidth), static_cast<int>(ScreenHeight));
        ASSERT_TRUE(StartShippedGame(_frameSeconds, 0.1));
        ui = UIController::Instance();
        world = WorldController::Instance();
        player = PlayerController::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(world, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(ui->ActiveUI(), UIType::MainMenu);
    }
    void TearDown() override {
        DisplayFixture::TearDown();
        Debug::ForgetDebugFileForTests();
    }

    void Wait(double seconds) const { StepSeconds(seconds, _frameSeconds); }
    // Runs frames until done() holds, at most maxFrames; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) const {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            Step(1, _frameSeconds);
        }
        return done();
    }
    // A finger down and up on the centre of the object at path, then a frame for the click.
    void Tap(const std::string& path) const {
        engine::GameObject* target = TapTarget::FindByPath(path);
        ASSERT_NE(target, nullptr) << path;
        ASSERT_TRUE(target->activeInHierarchy()) << path << " is hidden";
        auto point = TapTarget::ScreenCentre(*target);
        ASSERT_TRUE(point.has_value()) << path;
        ASSERT_TRUE(point->x >= 0 && point->x <= ScreenWidth && point->y >= 0 &&
                    point->y <= ScreenHeight)
            << path << " is off screen";
        engine::InputScript::Tap(0, *point);
        Step(3, _frameSeconds);
    }
    void PressBack() const {
        engine::InputScript::TapKey(engine::KeyCode::Escape);
        Step(2, _frameSeconds);
    }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* object = TapTarget::FindByPath(path);
        const engine::Text* text =
            object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "<no text at " + path + ">";
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* object = TapTarget::FindByPath(path);
        return object != nullptr && object->activeInHierarchy();
    }
    // The shared background is on screen behind the screen object at path.
    bool BackgroundBehind(const std::string& path) const {
        const engine::RectTransform* background = ui->UIBackgroundRect();
        const engine::GameObject* screen = TapTarget::FindByPath(path);
        return background != nullptr && screen != nullptr &&
               background->parent() == screen->transform() &&
               background->anchoredPosition() == engine::Vector2{0, 0};
    }
    bool BackgroundAway() const {
        const engine::RectTransform* background = ui->UIBackgroundRect();
        return background != nullptr &&
               background->anchoredPosition().y == -UIAnimator::OffScreenOffset;
    }
    // The panel of the screen object at path sits at the centre at full size.
    static bool PanelCentred(const std::string& path) {
        engine::GameObject* screen = TapTarget::FindByPath(path);
        const UIAnimator* animator =
            screen != nullptr ? screen->GetComponent<UIAnimator>() : nullptr;
        const engine::RectTransform* panel = animator != nullptr ? animator->UIRect() : nullptr;
        return panel != nullptr && panel->anchoredPosition() == engine::Vector2{0, 0} &&
               panel->localScale().x == 1.0f;
    }
    // Taps a button of a panel that has just been asked to show, once its animation is over.
    void TapOnceShown(const std::string& path) const {
        Wait(0.6);
        Tap(path);
    }

    // From the HUD at a run's start: waits for the start platform, then the first tap on the
    // character starts the fall.
    void FirstTap() {
        ASSERT_TRUE(StepUntil(
            [&] {
                return world->GameState() == GameStateType::GameStart ||
                       world->GameState() == GameStateType::GameContinue;
            },
            180))
            << "state " << static_cast<int>(world->GameState());
        Tap("Player");
        ASSERT_TRUE(
            StepUntil([&] { return world->GameState() == GameStateType::GamePlaying; }, 60));
        ASSERT_TRUE(world->PlayingGame());
    }
    // Hits the character until its last heart goes (each hit as a hazard deals it), then lets
    // the death play out; the back key meanwhile must not pause.
    void Die() {
        ASSERT_TRUE(StepUntil(
            [&] {
                player->TakeDamage(1);
                return world->GameState() == GameStateType::GameOverAnimation;
            },
            600));
        EXPECT_FALSE(world->GameWon()) << "the death must come before the goal depth";
        PressBack();
        EXPECT_EQ(ui->ActiveUI(), UIType::Game) << "no pause during the death";
        ASSERT_TRUE(StepUntil([&] { return world->GameState() == GameStateType::GameOver; }, 120));
        Step(1, _frameSeconds);
    }
    // Main menu or game over to a run under way: Play or Retry, the tutorial closed if it is
    // up, the first tap.
    void StartRun(const std::string& button) {
        TapOnceShown(button);
        ASSERT_TRUE(ui->ActiveUI() == UIType::Game || ui->ActiveUI() == UIType::Tutorial);
        if (ui->ActiveUI() == UIType::Tutorial) {
            TapOnceShown("UI/Tutorial/Panel/Card/Close");
        }
        ASSERT_EQ(ui->ActiveUI(), UIType::Game);
        FirstTap();
    }
    // A run that reached a mission's score gets the mission question over its game over; the
    // flows here leave the reward for later.
    void DeclineMissionQuestion() {
        if (ui->ActiveUI() != UIType::Confirm) {
            return;
        }
        EXPECT_EQ(TextAt("UI/Confirm/Panel/Card/Header/Title"), "Mission Complete");
        TapOnceShown("UI/Confirm/Panel/Card/No");
    }
    // A death that ends on the game-over screen: the continue offer, when it comes, declined.
    void DieToGameOver() {
        Die();
        if (ui->ActiveUI() == UIType::GameContinue) {
            Wait(0.8); // No comes up after 0.7 s
            Tap("UI/GameContinue/Panel/Card/No");
        }
        DeclineMissionQuestion();
        ASSERT_TRUE(ui->ActiveUI() == UIType::GameOver || ui->ActiveUI() == UIType::RateGame);
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }

    UIController* ui = nullptr;
    WorldController* world = nullptr;
    PlayerController* player = nullptr;
    // Frames of a 30 fps device: nothing here depends on finer steps, and the suite runs
    // under the sanitizers too.
    double _frameSeconds = 1.0 / 30.0;
};

TEST_F(RunScreensFlowTest, PlayOpensTheTutorialOverTheFirstRunThenTheBackKeyPausesThePlay) {
    TapOnceShown("UI/MainMenu/Panel/Play");
    ASSERT_EQ(ui->ActiveUI(), UIType::Tutorial) << "the first run after launch";
    EXPECT_EQ(ui->PreviousUI(), UIType::Game);
    EXPECT_TRUE(BackgroundBehind("UI/Tutorial"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Wait(1.0);
    EXPECT_EQ(world->GameState(), GameStateType::GameStartAnimation) << "the run waits";
    PressBack();
    EXPECT_EQ(ui->ActiveUI(), UIType::Tutorial) << "only its own button closes the tutorial";

    TapOnceShown("UI/Tutorial/Panel/Card/Close");
    ASSERT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_TRUE(BackgroundAway());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_EQ(world->GameState(), GameStateType::GameStartAnimation);
    PressBack();
    EXPECT_EQ(ui->ActiveUI(), UIType::Game) << "no pause during the start animation";
    FirstTap();

    PressBack();
    ASSERT_EQ(ui->ActiveUI(), UIType::Pause);
    EXPECT_TRUE(BackgroundBehind("UI/Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(world->PlayingGame());
    PressBack();
    EXPECT_EQ(ui->ActiveUI(), UIType::Pause) << "the back key does not resume";
    TapOnceShown("UI/Pause/Panel/Card/Resume");
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_TRUE(BackgroundAway());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(world->GameState(), GameStateType::GamePlaying);
    EXPECT_TRUE(world->PlayingGame());

    Tap("HUD/Panel/PauseButton");
    ASSERT_EQ(ui->ActiveUI(), UIType::Pause) << "the HUD's pause button";
    TapOnceShown("UI/Pause/Panel/Card/Resume");
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
}

TEST_F(RunScreensFlowTest, ADeathOffersOneContinueThenTheSecondEndsOnGameOverAndRetryPlaysOn) {
    if (!engine::Device::IsNetworkReachable()) {
        GTEST_SKIP() << "the continue offer needs a network interface";
    }
    const std::string card = "UI/GameContinue/Panel/Card/";
    StartRun("UI/MainMenu/Panel/Play");
    Die();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    EXPECT_TRUE(BackgroundBehind("UI/GameContinue"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(TextAt(card + "Countdown/Number"), "10");
    EXPECT_EQ(
        TextAt(card + "LevelProgress"),
        "Only " +
            std::to_string(static_cast<int>(std::nearbyint(world->LevelProgressRemaining()))) +
            "M to go!");
    const float heightAtDeath = player->transform()->position().y;
    EXPECT_FALSE(Shown(card + "No"));
    Wait(0.6);
    EXPECT_FALSE(Shown(card + "No")) << "No waits 0.7 s of real time";
    Wait(0.15);
    EXPECT_TRUE(Shown(card + "No"));
    Wait(0.5); // about 1.25 s in
    EXPECT_EQ(TextAt(card + "Countdown/Number"), "9");
    Wait(2.0);
    EXPECT_EQ(TextAt(card + "Countdown/Number"), "7");
    EXPECT_EQ(world->GameState(), GameStateType::GameOver);
    EXPECT_EQ(player->transform()->position().y, heightAtDeath) << "nothing moves while it counts";
    PressBack();
    EXPECT_EQ(ui->ActiveUI(), UIType::GameContinue) << "the back key is ignored";

    Tap(card + "Yes");
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_TRUE(BackgroundAway());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(world->GameState(), GameStateType::GameContinueAnimation);
    PressBack();
    EXPECT_EQ(ui->ActiveUI(), UIType::Game) << "no pause while the continue is prepared";
    FirstTap();
    EXPECT_EQ(player->CurrentHealth(), 3) << "the continued run has all its hearts";

    Die();
    DeclineMissionQuestion();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameOver) << "one continue per run";
    EXPECT_TRUE(BackgroundBehind("UI/GameOver"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The first milestone is paid in the run's first frame; a fresh save's best is 0.
    const int32_t score = Record().Score;
    ASSERT_GT(score, 0);
    const std::string& level = LevelController::Instance()->TheCurrentLevel().Name;
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(TextAt("UI/GameOver/Panel/Card/Title"), "<size=70%>You died in the</size>\n" + level);
    EXPECT_EQ(TextAt("UI/GameOver/Panel/Card/HighScore"),
              "NEW TOP SCORE!\nScore: " + std::to_string(score));
    EXPECT_EQ(Record().HighScore, score);
    PressBack();
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver) << "the back key is ignored";

    // A best from earlier runs that this one will not beat.
    Record().HighScore = 999;
    TapOnceShown("UI/GameOver/Panel/Card/Retry");
    ASSERT_EQ(ui->ActiveUI(), UIType::Game) << "no tutorial after the first run";
    EXPECT_TRUE(BackgroundAway());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(world->GameState(), GameStateType::GameStartAnimation);
    EXPECT_EQ(Record().Score, 0);
    FirstTap();
    Wait(0.3);
    EXPECT_TRUE(PanelCentred("HUD"));
    EXPECT_FALSE(PanelCentred("UI/GameOver"));
    Die();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue) << "the next run is offered a continue again";
    StepSeconds(10.0, 0.1); // a slow device: the countdown goes by real time, not by frames
    DeclineMissionQuestion();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameOver) << "the offer ran out";
    EXPECT_EQ(TextAt(card + "Countdown/Number"), "0") << "the last number it showed";
    EXPECT_EQ(TextAt("UI/GameOver/Panel/Card/HighScore"),
              "Best score: 999\nThis run: " + std::to_string(Record().Score));
}

TEST_F(RunScreensFlowTest, TheRatePromptOpensOverTheFifthGameOverSinceLaunch) {
    StartRun("UI/MainMenu/Panel/Play");
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        if (run > 1) {
            StartRun("UI/GameOver/Panel/Card/Retry");
        }
        DieToGameOver();
        if (run < 5) {
            EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
        }
    }
    ASSERT_EQ(ui->ActiveUI(), UIType::RateGame);
    EXPECT_EQ(ui->PreviousUI(), UIType::GameOver);
    EXPECT_TRUE(BackgroundBehind("UI/RateGame"));
    PressBack();
    EXPECT_EQ(ui->ActiveUI(), UIType::RateGame) << "the back key is ignored";
    TapOnceShown("UI/RateGame/Panel/Card/Android/Footer/No");
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
    EXPECT_TRUE(BackgroundBehind("UI/GameOver")) << "handed back to the game-over screen";
    EXPECT_GT(Record().UIRateGameNextShowTime, 0);
    TapOnceShown("UI/GameOver/Panel/Card/Retry");
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
}

TEST_F(RunScreensFlowTest, TheMenusBackKeyAndBackButtonsFollowTheBackActions) {
    struct Move {
        const char* tap; // a button to tap, or null for the back key
        UIType then;
        const char* shown; // the one full screen on screen afterwards
    };
    const Move moves[] = {
        {"UI/MainMenu/Panel/Buttons/Options", UIType::Options, "Options"},
        {"UI/Options/Panel/Card/Credits", UIType::Credits, "Credits"},
        {nullptr, UIType::Options, "Options"},
        {nullptr, UIType::MainMenu, "MainMenu"},
        {"UI/MainMenu/Panel/Footer/Credits", UIType::Credits, "Credits"},
        {"UI/Credits/Panel/Card/Header/Back", UIType::Options, "Options"}, // not the main menu
        {"UI/Options/Panel/Card/Header/Back", UIType::MainMenu, "MainMenu"},
        {nullptr, UIType::Confirm, "MainMenu"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.tap != nullptr ? move.tap : "back key");
        if (move.tap != nullptr) {
            Tap(move.tap);
        } else {
            PressBack();
        }
        ASSERT_EQ(ui->ActiveUI(), move.then);
        Wait(0.6);
        for (const char* screen : {"MainMenu", "Options", "Credits"}) {
            EXPECT_EQ(PanelCentred(std::string("UI/") + screen), screen == std::string(move.shown))
                << screen;
        }
    }
    EXPECT_TRUE(PanelCentred("UI/Confirm"));
    EXPECT_EQ(TextAt("UI/Confirm/Panel/Card/Header/Title"), "Exit Game");
    Tap("UI/Confirm/Panel/Card/No");
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
}

} // namespace
