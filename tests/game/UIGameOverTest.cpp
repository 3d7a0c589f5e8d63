// Game-over screen: its texts for a lost and a cleared run, the stored best and recent scores,
// the fairness adjustment it triggers, the run report key and the pause it leaves behind.
#include "game/ui/UIGameOver.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SavedFile.h"
#include "fixtures/SceneJson.h"
#include "fixtures/StandInScreen.h"
#include "game/core/FairnessController.h"
#include "game/core/GameController.h"
#include "game/core/MissionData.h"
#include "game/level/LevelController.h"
#include "game/marketing/AdController.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;

// Scene JSON for one text child. In the nested braces the outermost pair makes the component list,
// the next pair the component's object and the innermost its key and value, so dropping a pair
// changes the JSON's shape, not just its looks.
Json Label(const char* name) {
    return {{"name", name}, {"rect", true}, {"components", {{{"type", "Text"}}}}};
}

// Each test works on a scene with the real controllers and the game-over screen, built in SetUp.
// Tests set values in the live record through Record(), show the screen with GameOverWithScore(),
// then compare its labels with what FileRecord() reads from disk, which tells a saved change from
// one made in memory only.
class UIGameOverTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Build();
    }
    // Sets up a whole new scene and leaves the HUD on top. A test that needs several independent
    // runs calls it again. Since the scene is replaced, both pointers at the end are fetched anew,
    // and pointers a test took before the call belong to the earlier scene.
    void Build() {
        engine::Loop::Reset();
        engine::RunReport::Reset();
        // The field values are paths from the root node, so they have to match the child names
        // further down: "UI/GameOver/Panel/Title" is the Label("Title") inside Panel inside
        // GameOver. Renaming a node means changing its path here too.
        Json ui = {{"name", "UI"},
                   {"rect", true},
                   {"components",
                    {{{"type", "UIController"},
                      {"_uiBackgroundGO", "UI/Background"},
                      {"_uiGame", "UI/Game"},
                      {"_uiGameOver", "UI/GameOver"},
                      {"_uiRateGame", "UI/RateGame"},
                      {"_uiConfirm", "UI/Confirm"}}}},
                   {"children",
                    {{{"name", "Background"},
                      {"rect", true},
                      {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}},
                     SceneJson::Screen("Game", {{"type", "StandInScreen"}}),
                     {{"name", "GameOver"},
                      {"rect", true},
                      {"components",
                       {{{"type", "UIGameOver"},
                         {"_titleText", "UI/GameOver/Panel/Title"},
                         {"_scoreText", "UI/GameOver/Panel/Score"},
                         {"_highScoreText", "UI/GameOver/Panel/HighScore"}},
                        {{"type", "UIAnimator"}}}},
                      {"children",
                       {{{"name", "Panel"},
                         {"rect", true},
                         {"children", {Label("Title"), Label("Score"), Label("HighScore")}}}}}},
                     SceneJson::Screen("RateGame", {{"type", "UIRateGame"}}),
                     SceneJson::Screen("Confirm", {{"type", "UIConfirm"}})}}};
        // The target score of 100 matters to the lost-run test: its score of 40 has to lie below
        // it for the modifier to go up.
        Json objects = {SceneJson::Single("SaveGameController"),
                        SceneJson::Single("AssetController"),
                        SceneJson::Single("LevelController"),
                        SceneJson::Single("GameController"),
                        SceneJson::Single("FairnessController", {{"_targetScore", 100}}),
                        SceneJson::Single("MissionController"),
                        SceneJson::Single("AdController"),
                        ui};
        engine::SceneFile::Build(SceneJson::WithStandInScreens({{"objects", objects}}),
                                 "UIGameOverTest");
        Step();
        // The title of the screen contains the name of the current level, and LevelName() reads
        // the same place, so a level has to exist before any test shows the screen.
        LevelController::Instance()->GenerateLevel();
        controller = UIController::Instance();
        screen = engine::ObjectStore::Find("GameOver")->GetComponent<UIGameOver>();
        // Puts the HUD on the stack first, so that the game-over screen opens over a run as it
        // does in play.
        controller->PushUI(UIType::Game);
    }
    // Hands out the live record by reference: writing to it changes what the controllers see, but
    // not the file until something saves.
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    static std::string LevelName() { return LevelController::Instance()->TheCurrentLevel().Name; }
    // What the file holds, read back by a fresh record.
    SaveGameData FileRecord() const {
        // A file that is absent or not valid JSON makes parse throw, which fails the test instead
        // of passing off an empty record as stored data.
        std::ifstream in(SavedFile());
        return SaveGameData::FromJson(nlohmann::ordered_json::parse(in));
    }
    // The score has to be in the record before the screen is shown, because the texts, the best
    // score and the score list are all worked out from it during the showing.
    void GameOverWithScore(int32_t score) {
        Record().Score = score;
        controller->DisplayUIGameOver();
    }

    UIController* controller = nullptr;
    UIGameOver* screen = nullptr;
};

// The three text builders are static, so a plain TEST without scene or save folder is enough.
TEST(UIGameOverTexts, TitleScoreAndDepthTextsForEachEndOfARun) {
    struct Case {
        bool won;
        int32_t score;
        int32_t highScore;
        float deepestY;
        const char* title;
        const char* highScoreText;
        const char* depth;
    };
    // The rows cover the edges of each text. A score equal to the best counts as a new top score,
    // even 0 against 0. Scores get a comma per three digits. Depth drops the sign and rounds to
    // whole metres with halves going to the even neighbour: -12.5 gives 12m, while -13.5 gives
    // 14m.
    const Case cases[] = {
        {false, 0, 0, 0.0f, "<size=70%>You died in the</size>\nMossy Pit",
         "NEW TOP SCORE!\nScore: 0", "<size=70%>Depth Reached:</size>\n0m"},
        {true, 1234567, 1234567, -250.4f, "Mossy Pit\n<size=70%>Cleared!</size>",
         "NEW TOP SCORE!\nScore: 1,234,567", "<size=70%>Depth Reached:</size>\n250m"},
        {false, 1234, 5678, -12.5f, "<size=70%>You died in the</size>\nMossy Pit",
         "Best score: 5,678\nThis run: 1,234", "<size=70%>Depth Reached:</size>\n12m"},
        {true, 5, 10, -13.5f, "Mossy Pit\n<size=70%>Cleared!</size>", "Best score: 10\nThis run: 5",
         "<size=70%>Depth Reached:</size>\n14m"},
        {false, 7, 8, -1999.6f, "<size=70%>You died in the</size>\nMossy Pit",
         "Best score: 8\nThis run: 7", "<size=70%>Depth Reached:</size>\n2000m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(UIGameOver::TitleText("Mossy Pit", c.won), c.title);
        EXPECT_EQ(UIGameOver::HighScoreText(c.score, c.highScore), c.highScoreText);
        EXPECT_EQ(UIGameOver::DepthText(c.deepestY), c.depth);
    }
}

// Eleven scores go into a list that holds ten. Each goes in at the front, so after the eleventh
// call the 11 leads and the 1, the oldest, has dropped off the end.
TEST(UIGameOverTexts, ScoreListKeepsTheTenLatestNewestFirst) {
    std::vector<int32_t> scores;
    for (int32_t score = 1; score <= 11; ++score) {
        UIGameOver::AddGameOverScore(scores, score);
    }
    EXPECT_EQ(scores, (std::vector<int32_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST_F(UIGameOverTest, LostRunShowsTheLevelNameStoresTheScoreAndAdjustsFairness) {
    Record().HighScore = 100;
    // The list is already full, so storing 40 at the front has to push out the last entry, 1.
    Record().GameOverScoreList = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    GameOverWithScore(40);

    // The level name is taken from the level controller instead of being written out, so the check
    // holds whichever level was generated.
    const std::string title = "<size=70%>You died in the</size>\n" + LevelName();
    EXPECT_EQ(screen->TitleLabel()->text(), title);
    EXPECT_EQ(screen->HighScoreLabel()->text(), "Best score: 100\nThis run: 40");
    // Nothing in this test moves the player down the shaft, hence a depth of zero.
    EXPECT_EQ(screen->ScoreLabel()->text(), "<size=70%>Depth Reached:</size>\n0m");
    EXPECT_EQ(controller->ActiveUI(), UIType::GameOver);

    // Read from disk, not from Record(): the test itself never saves, so these values show that
    // displaying the screen wrote the file.
    const SaveGameData stored = FileRecord();
    EXPECT_EQ(stored.HighScore, 100);
    EXPECT_EQ(stored.GameOverScoreList, (std::vector<int32_t>{40, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // Below the target of 100: the first run of a streak moves the modifier up by 0.002.
    EXPECT_EQ(FairnessController::Instance()->ConsecutiveGamesCounter(), 1);
    EXPECT_FLOAT_EQ(stored.AlphaModifier, 0.002f);
    EXPECT_EQ(stored.AdsDelayCounter, 0);
    EXPECT_EQ(GameController::Instance()->GameOverCounter(), 1);
    // Time stands still behind the screen. The next test checks that going back to the HUD sets
    // the scale to 1 again.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // Dumping and parsing again yields a plain Json object, which keeps its keys sorted, so the
    // order in which the report's fields were written does not affect the comparison.
    const Json report = Json::parse(engine::RunReport::Build().dump());
    EXPECT_EQ(report[UIGameOver::ReportKey],
              (Json{{"title", title},
                    {"highScore", "Best score: 100\nThis run: 40"},
                    {"score", "<size=70%>Depth Reached:</size>\n0m"}}));
}

// The first showing beats the stored best, 250 against 100, and the second only equals it, 250
// against 250. Both must announce a new top score.
TEST_F(UIGameOverTest, NewAndEqualBestsShowNewTopScoreAndEveryShowingRewritesTheReport) {
    Record().HighScore = 100;
    GameOverWithScore(250);
    EXPECT_EQ(screen->HighScoreLabel()->text(), "NEW TOP SCORE!\nScore: 250");
    EXPECT_EQ(FileRecord().HighScore, 250);

    // Leaves the game-over screen through the HUD, so that the second showing is a separate one
    // and not a repeat on the same open screen.
    controller->DisplayUIGame();
    EXPECT_EQ(controller->ActiveUI(), UIType::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    GameOverWithScore(250);
    EXPECT_EQ(screen->HighScoreLabel()->text(), "NEW TOP SCORE!\nScore: 250");
    const Json report = Json::parse(engine::RunReport::Build().dump());
    EXPECT_EQ(report[UIGameOver::ReportKey]["highScore"], "NEW TOP SCORE!\nScore: 250");
    // Equal scores are not merged: two runs with 250 give two entries.
    EXPECT_EQ(FileRecord().GameOverScoreList, (std::vector<int32_t>{250, 250}));
    EXPECT_EQ(GameController::Instance()->GameOverCounter(), 2);
}

TEST_F(UIGameOverTest, MissionQuestionOrRatePromptOpenOverTheScreenElseAnInterstitialIsTried) {
    struct Case {
        const char* name;
        int runs;
        bool missionDone;
        UIType onTop;
        bool interstitialTried;
    };
    // With five runs played, a finished mission's question takes the place of the rate prompt. In
    // these rows the interstitial follows the number of runs, not the question: it is tried after
    // one run even with the question on top, and not after five.
    const Case cases[] = {
        {"first game over", 1, false, UIType::GameOver, true},
        {"fifth run", 5, false, UIType::RateGame, false},
        {"fifth run with a mission done", 5, true, UIType::Confirm, false},
        {"first game over with a mission done", 1, true, UIType::Confirm, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the scene of the case before, so its open screens do not stay on the stack
        // under this one.
        Build();
        for (int i = 0; i < c.runs; ++i) {
            GameController::Instance()->IncrementGamePlayCounter();
        }
        MissionController* missions = MissionController::Instance();
        if (c.missionDone) {
            // Setting the counter straight to its maximum finishes the current mission without
            // playing it.
            missions->UpdateMissionCounter(missions->CurrentMissionType(),
                                           missions->CurrentMissionData()->MaxCounter,
                                           MissionController::MissionCounterType::SetToCounter);
            // Checked before the showing so that a mission that failed to finish stops the test
            // here and is not mistaken for a question that failed to open.
            ASSERT_TRUE(missions->MissionCompleteDuringGameplay());
        }
        GameOverWithScore(10);
        EXPECT_EQ(controller->ActiveUI(), c.onTop);
        // In the mission rows this flag was true a moment ago, so showing the screen has used it
        // up and the same mission is not asked about twice.
        EXPECT_FALSE(missions->MissionCompleteDuringGameplay());
        // A tried interstitial starts its cool-down.
        EXPECT_EQ(AdController::Instance()->InterstitialReady(), !c.interstitialTried);
    }
}

} // namespace
