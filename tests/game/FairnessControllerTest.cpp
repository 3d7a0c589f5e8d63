// The fairness modifier: the base of its step, streaks on either side of the target, the clamp,
// the switched-off target and a streak length of 0, each run as the game-over screen drives it.
#include "game/core/FairnessController.h"

#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SavedFile.h"
#include "game/save/SaveGameController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Each test boots its own small scene. Results are checked twice, in the live record and in the
// saved file, because the controller has to change both.
class FairnessControllerTest : public EngineFixture {
protected:
    // The save controller and the fairness controller with the given scene fields.
    FairnessController* Boot(Json fields) {
        // The type goes into the same object as the test's fields, since a component's name and
        // fields share one JSON object. fields is a copy, so the case table keeps its own version.
        fields["type"] = "FairnessController";
        Json scene = {
            {"objects",
             {{{"name", "SaveGameController"}, {"components", {{{"type", "SaveGameController"}}}}},
              {{"name", "FairnessController"}, {"components", Json::array({fields})}}}}};
        engine::SceneFile::Build(scene, "Game.json");
        Step(1);
        return FairnessController::Instance();
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    std::string FileText() const {
        std::ifstream in(SavedFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // One finished run: its score stored, then the adjustment.
    static void Run(FairnessController* fairness, int32_t score) {
        // AdjustFairness takes no argument, so the score has to be in the record before the call.
        Record().Score = score;
        fairness->AdjustFairness();
    }
};

TEST_F(FairnessControllerTest, BaseIsTheSmallestTenthWhoseStepsReachTheRange) {
    struct Case {
        int32_t games;
        float range;
        float expected;
    };
    // With 7 games the sums of 0.001 * base^i are 0.1876 for 1.9 and 0.255 for 2.0.
    const std::vector<Case> cases = {
        {7, 0.2f, 2.0f},   {7, 0.1875f, 1.9f}, {7, 0.1877f, 2.0f},
        {7, 0.255f, 2.0f}, {0, 0.2f, 0.0f},    {-1, 0.2f, 0.0f},
        {7, 0.0f, 0.0f},   {7, -0.2f, 0.0f},   {7, NAN, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.games) + " games, range " + std::to_string(c.range));
        EXPECT_FLOAT_EQ(FairnessController::CalculateBase(c.games, c.range), c.expected);
    }
}

// One game would need a base near 1e15, which steps of a tenth cannot reach in a float. From 2^21
// on, neighbouring floats are 0.25 apart and adding 0.1 changes nothing, so the search has to end
// there instead of looping forever.
TEST_F(FairnessControllerTest, RangeBeyondFloatPrecisionStopsTheBaseSearch) {
    const float base = FairnessController::CalculateBase(1, 1.0e12f);
    EXPECT_TRUE(std::isfinite(base));
    EXPECT_EQ(base + FairnessController::BaseStep, base);
}

TEST_F(FairnessControllerTest, StreaksMoveTheModifierByDoublingStepsWithinItsRange) {
    struct Case {
        const char* name;
        Json fields;
        float startModifier;
        std::vector<int32_t> scores;
        std::vector<int32_t> counters;
        std::vector<float> modifiers;
    };
    // A score below the target counts up from 1; the first one at or above it after such a streak
    // gives 0, the next -1. The step is 0.001 * base^|counter|, with base 2 by default: 0.002 +
    // 0.004 + 0.008 = 0.014, then minus 0.001 and minus 0.002. The seventh low score would give
    // 0.254 and is held at 0.2. With 0 games the base is 0, so only counter 0 moves the modifier,
    // as 0^0 is 1.
    const std::vector<Case> cases = {
        {"three below, then at the target twice",
         {{"_targetScore", 100}},
         0.0f,
         {50, 99, 0, 100, 250},
         {1, 2, 3, 0, -1},
         {0.002f, 0.006f, 0.014f, 0.013f, 0.011f}},
        {"at the target from the start is held at 0",
         {{"_targetScore", 100}},
         0.0f,
         {100},
         {-1},
         {0.0f}},
        {"a full streak reaches the maximum and stays there",
         {{"_targetScore", 100}},
         0.0f,
         {1, 1, 1, 1, 1, 1, 1, 1},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {0.002f, 0.006f, 0.014f, 0.030f, 0.062f, 0.126f, 0.2f, 0.2f}},
        {"a streak of 0 games moves only on a change of side",
         {{"_targetScore", 100}, {"_maximumConsecutiveGames", 0}},
         0.05f,
         {50, 50, 100, 100},
         {1, 2, 0, -1},
         {0.05f, 0.05f, 0.049f, 0.049f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::Reset();
        FairnessController* fairness = Boot(c.fields);
        // This has to follow Boot, because the record belongs to the save controller that Boot
        // creates.
        Record().AlphaModifier = c.startModifier;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            SCOPED_TRACE("run " + std::to_string(i + 1));
            Run(fairness, c.scores[i]);
            EXPECT_EQ(fairness->ConsecutiveGamesCounter(), c.counters[i]);
            EXPECT_NEAR(Record().AlphaModifier, c.modifiers[i], 1e-6f);
            // The test never saves here, so the file can match only if AdjustFairness writes it
            // after each run.
            EXPECT_NEAR(Json::parse(FileText())["AlphaModifier"].get<float>(), c.modifiers[i],
                        1e-6f);
        }
    }
}

TEST_F(FairnessControllerTest, TargetOfZeroLeavesTheModifierAndTheFileUntouched) {
    FairnessController* fairness = Boot({{"_targetScore", 0}});
    Record().AlphaModifier = 0.05f;
    Record().Score = 10;
    // Saving first puts 0.05 and the score in the file, so the comparison below covers the whole
    // text.
    SaveGameController::Instance()->SaveGame();
    const std::string before = FileText();

    fairness->AdjustFairness();
    EXPECT_EQ(Record().AlphaModifier, 0.05f);
    EXPECT_EQ(fairness->ConsecutiveGamesCounter(), 0);
    EXPECT_EQ(FileText(), before);
}

} // namespace
