// The mission chain against a small table of its own (MissionN aims at 100 * (N + 2), so
// Mission3 aims at 500): start-up from the save, score updates, moving on and the freeze, the
// start-of-run reset, the end of the chain, claims, the full reset, and the HUD's mission line.
#include "game/progression/MissionController.h"

#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SavedFile.h"
#include "game/core/AssetController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIGame.h"
#include "game/util/ColorExtension.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using MissionType = MissionController::MissionType;
using CounterType = MissionController::MissionCounterType;

const std::string ShippedData = std::string(DEEPSHOT_SOURCE_DIR) + "/data";

// Missions are numbered from 1 but the enum starts at 0, so M(3) has the value 2. That value is
// also the mission's index in the record's arrays.
constexpr MissionType M(int number) {
    return static_cast<MissionType>(number - 1);
}
// Gives the target from the enum value: M(3) is 100 * (2 + 3) = 500 and M(50) is 100 * (49 + 3) =
// 5200.
constexpr int32_t Target(MissionType type) {
    return 100 * (static_cast<int32_t>(type) + 3);
}
std::string Name(MissionType type) {
    return std::string(engine::EnumToName(type));
}
Json AllMissions() {
    Json list = Json::array();
    for (const auto& [type, name] : engine::EnumNames<MissionType>::entries) {
        list.push_back(name);
    }
    return list;
}

class MissionControllerTest : public EngineFixture {
protected:
    // The shipped data with the mission table replaced by the test's own.
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. A leftover folder with the same id is removed first.
        _data = fs::temp_directory_path() / ("deepshot-missions-" + std::to_string(::getpid()));
        fs::remove_all(_data);
        fs::create_directories(_data / "tables");
        // Everything except the tables is linked and not copied. The tables folder has to be a
        // real one, so that a single file in it can differ from the shipped data.
        for (const fs::directory_entry& e : fs::directory_iterator(ShippedData)) {
            if (e.path().filename() != "tables") {
                fs::create_symlink(e.path(), _data / e.path().filename());
            }
        }
        for (const fs::directory_entry& e : fs::directory_iterator(ShippedData + "/tables")) {
            // missions.json must not be linked: the write below would follow the link and
            // overwrite the shipped table.
            if (e.path().filename() != "missions.json") {
                fs::create_symlink(e.path(), _data / "tables" / e.path().filename());
            }
        }
        Json table;
        for (const auto& [type, name] : engine::EnumNames<MissionType>::entries) {
            const int number = static_cast<int>(type) + 1;
            table["MissionDictionary"][std::string(name)] = {
                {"MaxCounter", Target(type)},
                {"Content", "Goal " + std::to_string(number)},
                {"RewardType", "Coin"},
                {"RewardAmount", number}};
        }
        std::ofstream(_data / "tables" / "missions.json") << table.dump(2);
    }
    // remove_all deletes the links themselves and does not follow them, so the shipped files stay.
    static void TearDownTestSuite() { fs::remove_all(_data); }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetDataPath(_data.string());
    }

    // One program start: the save controller loads the file, or `prepare` edits a new record
    // as an earlier session would have left it; then the tables, the controller (fields from
    // `controller`) and the HUD are built and the first frame runs their Start.
    MissionController* Boot(const std::function<void(SaveGameData&)>& prepare = {},
                            Json controller = Json::object()) {
        // Clears the objects of an earlier Boot but leaves the save file, so a second Boot in the
        // same test acts as a restart. Pointers from before this call must not be used again.
        engine::Loop::Reset();
        save = engine::GameObject::Create("SaveGameController")->AddComponent<SaveGameController>();
        if (prepare) {
            // Starts from a blank record, so a case in a loop does not inherit counters or claims
            // from the one before. The result is saved before the mission controller exists, which
            // then starts from it.
            save->SaveGameData() = SaveGameData();
            prepare(save->SaveGameData());
            save->SaveGame();
        }
        controller["type"] = "MissionController";
        // Unless a test gives its own list, every mission counts as a score mission, so Score can
        // drive whichever one is current.
        if (!controller.contains("_scoreMissionTypeGroupList")) {
            controller["_scoreMissionTypeGroupList"] = AllMissions();
        }
        Json scene = Json::parse(R"({"objects": [
            {"name": "AssetController", "components": [{"type": "AssetController"}]},
            {"name": "MissionController"},
            {"name": "HUD", "rect": true,
             "components": [{"type": "UIGame", "_missionContentText": "HUD/Content",
                             "_missionCurrentCounterText": "HUD/Counter",
                             "_missionMaxCounterText": "HUD/Max",
                             "_missionCompleteText": "HUD/Complete"}],
             "children": [
                {"name": "Content", "rect": true, "components": [{"type": "Text"}]},
                {"name": "Counter", "rect": true,
                 "components": [{"type": "Text", "color": "#FFFFFFFF"}]},
                {"name": "Max", "rect": true, "components": [{"type": "Text"}]},
                {"name": "Complete", "rect": true, "active": false,
                 "components": [{"type": "Text", "text": "Mission complete!",
                                 "color": "#FFD700FF"}]}]}]})");
        // The objects are addressed by their place in the scene list: 1 is the mission controller
        // here, and 2 is the HUD below.
        scene["objects"][1]["components"] = Json::array({controller});
        auto roots = engine::SceneFile::Build(scene, "Game.json");
        hud = roots[2]->GetComponent<UIGame>();
        // Refilled on each Boot, because the earlier Text pointers belong to objects that the
        // reset removed.
        for (const char* label : {"Content", "Counter", "Max", "Complete"}) {
            labels[label] =
                roots[2]->transform()->Find(label)->gameObject()->GetComponent<engine::Text>();
        }
        Step(1);
        return MissionController::Instance();
    }

    // The live counter is kept in the table entry itself, so this reference shows changes as they
    // happen. It belongs to the current AssetController and has to be looked up again after
    // another Boot.
    static const MissionData& Entry(MissionType type) {
        return *AssetController::Instance()->MissionAsset().Find(type);
    }
    // Parses the file on each call, so a check sees only what has really been saved.
    Json File() const {
        std::ifstream in(SavedFile());
        return Json::parse(in);
    }
    int32_t FileCounter(MissionType type) const {
        return File()["MissionCounterArray"][static_cast<size_t>(type)].get<int32_t>();
    }
    MissionType FileMission() const {
        return static_cast<MissionType>(File()["CurrentMissionType"].get<int32_t>());
    }
    // Every live counter equals the record's and the file's.
    void ExpectMirrored(MissionType type, int32_t counter) const {
        EXPECT_EQ(Entry(type).CurrentCounter, counter) << Name(type);
        EXPECT_EQ(save->SaveGameData().MissionCounterArray[static_cast<size_t>(type)], counter)
            << Name(type);
        EXPECT_EQ(FileCounter(type), counter) << Name(type);
    }
    // Passes the score as a total: SetToCounter replaces the counter, so 120 followed by 340
    // leaves 340 and not 460.
    static void Score(MissionController* missions, int32_t score) {
        missions->UpdateMissionGroupCounter(missions->ScoreMissionTypeGroupList(), score,
                                            CounterType::SetToCounter);
    }
    // The name must be one of the four labels, since operator[] on the map would insert a null
    // pointer for any other and the call would go through it.
    std::string Label(const char* name) { return labels[name]->text(); }
    bool CompleteShown() { return labels["Complete"]->gameObject()->activeSelf(); }

    static inline fs::path _data;
    // These three are set by Boot and are null or empty until a test calls it.
    SaveGameController* save = nullptr;
    UIGame* hud = nullptr;
    std::map<std::string, engine::Text*> labels;
};

// Compares with a small tolerance, because colors read from hex or reached through an animation
// need not match to the last bit.
void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

} // namespace

TEST_F(MissionControllerTest, StartUpTakesTheCurrentMissionAndEveryCounterFromTheSave) {
    MissionController* missions = Boot([](SaveGameData& d) {
        d.CurrentMissionType = M(3);
        // Gives each mission a different value, so a counter that lands in the wrong slot shows
        // up. All stay below their targets (mission 50 has 343 of 5200), so start-up does not move
        // the chain on.
        for (size_t i = 0; i < d.MissionCounterArray.size(); ++i) {
            d.MissionCounterArray[i] = static_cast<int32_t>(i * 7);
        }
    });
    EXPECT_EQ(missions->CurrentMissionType(), M(3));
    EXPECT_EQ(missions->CurrentMissionData(), &Entry(M(3)));
    for (const auto& [type, name] : engine::EnumNames<MissionType>::entries) {
        EXPECT_EQ(Entry(type).CurrentCounter, static_cast<int32_t>(type) * 7) << name;
    }
    EXPECT_FALSE(missions->MissionCompleteDuringGameplay());
}

TEST_F(MissionControllerTest, StoredCounterAtOrAboveItsTargetMovesTheChainOnAtStartUp) {
    // Exactly at the target and well above it. Both have to end as 500, so the stored excess is
    // cut off.
    for (int32_t stored : {500, 900}) {
        SCOPED_TRACE(stored);
        MissionController* missions = Boot([stored](SaveGameData& d) {
            d.CurrentMissionType = M(3);
            d.MissionCounterArray[2] = stored;
            // A leftover count on the next mission, which has to be dropped: mission 4 starts from
            // 0 and not from 40.
            d.MissionCounterArray[3] = 40;
        });
        ExpectMirrored(M(3), 500);
        EXPECT_EQ(missions->CurrentMissionType(), M(4));
        EXPECT_EQ(FileMission(), M(4));
        EXPECT_EQ(missions->CurrentMissionData(), &Entry(M(4)));
        ExpectMirrored(M(4), 0);
        // Completing a mission at start-up is not completing it during a run, so the counters are
        // not frozen.
        EXPECT_FALSE(missions->MissionCompleteDuringGameplay());
    }
}

TEST_F(MissionControllerTest, ScoreMissionFollowsTheScoreMovesOnAtItsTargetAndThenFreezes) {
    MissionController* missions = Boot([](SaveGameData& d) { d.CurrentMissionType = M(3); });
    struct Case {
        int32_t score;
        MissionType current;
        int32_t mission3, mission4;
        bool frozen;
    };
    // The cases run in order on one controller. At 510 mission 3 is capped at 500 and mission 4
    // becomes current with 0. The score of 600 would then reach mission 4's target, but the freeze
    // keeps it at 0.
    for (const Case& c : {Case{120, M(3), 120, 0, false}, Case{340, M(3), 340, 0, false},
                          Case{510, M(4), 500, 0, true}, Case{600, M(4), 500, 0, true}}) {
        SCOPED_TRACE(c.score);
        Score(missions, c.score);
        EXPECT_EQ(missions->CurrentMissionType(), c.current);
        EXPECT_EQ(FileMission(), c.current);
        EXPECT_EQ(missions->CurrentMissionData(), &Entry(c.current));
        ExpectMirrored(M(3), c.mission3);
        ExpectMirrored(M(4), c.mission4);
        EXPECT_EQ(missions->MissionCompleteDuringGameplay(), c.frozen);
    }
    // Ending the freeze lets the score count again. 550 is below mission 4's target of 600, so it
    // is stored as it is and the chain stays put.
    missions->ResetMissionCompleteDuringGameplay();
    Score(missions, 550);
    ExpectMirrored(M(4), 550);
}

TEST_F(MissionControllerTest, AddToCounterAddsAndOnlyTheCurrentMissionOfAGroupMoves) {
    MissionController* missions = Boot([](SaveGameData& d) { d.CurrentMissionType = M(2); });
    // Mission 2 is the current one, and its neighbours on both sides are in the group too. Two
    // additions give 150 + 150 = 300, below its target of 400, so only its counter may change.
    const std::array<MissionType, 3> group{M(1), M(2), M(3)};
    missions->UpdateMissionGroupCounter(group, 150, CounterType::AddToCounter);
    missions->UpdateMissionGroupCounter(group, 150, CounterType::AddToCounter);
    ExpectMirrored(M(1), 0);
    ExpectMirrored(M(2), 300);
    ExpectMirrored(M(3), 0);
}

TEST_F(MissionControllerTest, RunStartResetsTheCurrentMissionOnlyWhenItIsInTheResetList) {
    struct Case {
        MissionType current;
        Json resetList;
        int32_t expected;
    };
    // The score of 340 used below is under the target of each mission here, so a zero can only
    // come from the reset. The list with missions 2 and 4 catches a match that is off by one, and
    // mission 50 covers the last slot.
    for (const Case& c : {Case{M(3), Json::array({"Mission3"}), 0}, Case{M(3), Json::array(), 340},
                          Case{M(3), Json::array({"Mission2", "Mission4"}), 340},
                          Case{M(50), Json::array({"Mission50"}), 0}}) {
        SCOPED_TRACE(Name(c.current) + " " + c.resetList.dump());
        MissionController* missions =
            Boot([&c](SaveGameData& d) { d.CurrentMissionType = c.current; },
                 {{"_resetMissionGroupOnGameplayList", c.resetList}});
        Score(missions, 340);
        missions->ResetCurrentMissionCheckOnGameplay();
        // Also checks the file, so the reset has to be saved and not only applied in memory.
        ExpectMirrored(c.current, c.expected);
    }
}

TEST_F(MissionControllerTest, FinishedLastMissionStaysCurrentAndDoneThroughRunsAndRestarts) {
    // Puts mission 50 in the reset list as well, so its counter survives the start of a run only
    // because a finished last mission is exempt.
    const Json allReset = {{"_resetMissionGroupOnGameplayList", AllMissions()}};
    MissionController* missions =
        Boot([](SaveGameData& d) { d.CurrentMissionType = M(50); }, allReset);
    // 6000 is above the target of 5200, so the counter is capped there. With no mission after it,
    // mission 50 stays current.
    Score(missions, 6000);
    EXPECT_EQ(missions->CurrentMissionType(), M(50));
    EXPECT_TRUE(missions->MissionCompleteDuringGameplay());
    ExpectMirrored(M(50), Target(M(50)));

    missions->ResetMissionCompleteDuringGameplay();
    missions->ResetCurrentMissionCheckOnGameplay();
    // A lower score in a later run must not pull the finished counter back down to 100.
    Score(missions, 100);
    ExpectMirrored(M(50), Target(M(50)));

    // Without a prepare function the record comes from the file written above, so start-up meets a
    // last mission that is already at its target.
    missions = Boot({}, allReset);
    EXPECT_EQ(missions->CurrentMissionType(), M(50));
    ExpectMirrored(M(50), Target(M(50)));
}

// Moves the end of the chain to mission 3. Finishing it still makes mission 4 current, but a
// mission past the last one takes no progress.
TEST_F(MissionControllerTest, MissionsAfterTheLastOneNeverAdvance) {
    MissionController* missions = Boot([](SaveGameData& d) { d.CurrentMissionType = M(3); },
                                       {{"_lastMissionType", "Mission3"}});
    EXPECT_EQ(missions->LastMissionType(), M(3));
    Score(missions, 500);
    EXPECT_EQ(missions->CurrentMissionType(), M(4));
    missions->ResetMissionCompleteDuringGameplay();
    // The freeze was lifted just before, so the counter staying at 0 is due to the mission's place
    // after the last one.
    Score(missions, 100);
    ExpectMirrored(M(4), 0);
    // Clearing the flag and ignoring a score do not stand in for a redraw, so the line is
    // refreshed explicitly.
    hud->UpdateMissionInfo();
    EXPECT_EQ(Label("Content"), UIGame::MissionsCompleteText);
}

TEST_F(MissionControllerTest, UnclaimedRewardCountsOnlyMissionsBeforeTheCurrentOne) {
    struct Case {
        MissionType current;
        int claimedUpTo; // missions 1 to claimedUpTo are claimed
        bool expected;
    };
    // Mission 3 with claims up to 1 leaves mission 2 open, hence true. With claims up to 2 only
    // the current mission is unclaimed, and that does not count. The same boundary is checked at
    // mission 50 with 49 and 48 claims.
    for (const Case& c : {Case{M(1), 0, false}, Case{M(3), 1, true}, Case{M(3), 2, false},
                          Case{M(50), 49, false}, Case{M(50), 48, true}}) {
        SCOPED_TRACE(Name(c.current) + " claimed up to " + std::to_string(c.claimedUpTo));
        MissionController* missions = Boot([&c](SaveGameData& d) {
            d.CurrentMissionType = c.current;
            for (int i = 0; i < c.claimedUpTo; ++i) {
                // Index i belongs to mission i + 1, so the loop marks missions 1 to claimedUpTo.
                d.MissionClaimedCounterArray[static_cast<size_t>(i)] = 1;
            }
        });
        EXPECT_EQ(missions->IsMissionUnclaimed(), c.expected);
    }
}

TEST_F(MissionControllerTest, ResetAllMissionsAndStartAtFirstMissionClearsEverythingAndSaves) {
    // Called directly, and by the save record's game reset.
    for (bool throughGameReset : {false, true}) {
        SCOPED_TRACE(throughGameReset ? "ResetGame" : "direct");
        MissionController* missions = Boot([](SaveGameData& d) {
            d.CurrentMissionType = M(7);
            // 60 is below the smallest target of 300, so start-up leaves mission 7 current and the
            // reset has something to undo in every slot.
            d.MissionCounterArray.fill(60);
            d.MissionClaimedCounterArray.fill(1);
        });
        if (throughGameReset) {
            // Called on the record and not on the controller, yet the controller's current mission
            // and the live counters have to follow.
            save->SaveGameData().ResetGame();
        } else {
            missions->ResetAllMissionsAndStartAtFirstMission();
        }
        EXPECT_EQ(missions->CurrentMissionType(), M(1));
        EXPECT_EQ(save->SaveGameData().CurrentMissionType, M(1));
        EXPECT_EQ(FileMission(), M(1));
        EXPECT_EQ(missions->CurrentMissionData(), &Entry(M(1)));
        for (const auto& [type, name] : engine::EnumNames<MissionType>::entries) {
            ExpectMirrored(type, 0);
        }
        // Compares the whole claims array at once, one zero for each of the 50 missions.
        EXPECT_EQ(File()["MissionClaimedCounterArray"], Json(std::vector<int>(50, 0)));
        EXPECT_FALSE(missions->IsMissionUnclaimed());
    }
}

TEST_F(MissionControllerTest, ControllerBelongsToItsSceneAndADuplicateDestroysItself) {
    Boot();
    MissionController* first = MissionController::Instance();
    engine::GameObject* duplicate = engine::GameObject::Create("Duplicate");
    duplicate->AddComponent<MissionController>();
    Step(1);
    EXPECT_EQ(MissionController::Instance(), first);
    int controllers = 0;
    // Both controllers were put on root objects, so counting over the roots shows whether the
    // duplicate is gone, which the Instance check alone would not.
    for (engine::Transform* root : engine::ObjectStore::Roots()) {
        controllers += root->gameObject()->GetComponent<MissionController>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(controllers, 1);

    // The new scene brings a controller of its own. It can become Instance only if the old one
    // went away with its scene, which the object name below confirms.
    engine::SceneManager::RegisterBuilder("Next", [] {
        engine::GameObject::Create("NextMissions")->AddComponent<MissionController>();
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    Step(1);
    // Asserted because the next two checks go through the pointer.
    ASSERT_NE(MissionController::Instance(), nullptr);
    EXPECT_EQ(MissionController::Instance()->gameObject()->name(), "NextMissions");
    EXPECT_FALSE(MissionController::Instance()->gameObject()->persistent());
}

TEST_F(MissionControllerTest, MissionLineShowsProgressTheFinishedMissionAndTheEndOfTheChain) {
    MissionController* missions = Boot([](SaveGameData& d) { d.CurrentMissionType = M(3); });
    // No UpdateMissionInfo call follows: a score update has to refresh the line by itself.
    Score(missions, 120);
    EXPECT_EQ(Label("Content"), "Goal 3");
    EXPECT_EQ(Label("Counter"), "120");
    EXPECT_EQ(Label("Max"), "/500");
    EXPECT_FALSE(CompleteShown());

    // The controller has already moved on to mission 4 here, but the line keeps naming the
    // finished mission 3, with its numbers blank, for as long as the completion flag is set.
    Score(missions, 510);
    EXPECT_EQ(Label("Content"), "Goal 3");
    EXPECT_EQ(Label("Counter"), "");
    EXPECT_EQ(Label("Max"), "");
    EXPECT_TRUE(CompleteShown());

    missions->ResetMissionCompleteDuringGameplay();
    // Clearing the flag is followed by an explicit refresh, as at the start of a run. The line
    // then moves on to mission 4, whose target is 100 * (3 + 3) = 600.
    hud->UpdateMissionInfo();
    EXPECT_EQ(Label("Content"), "Goal 4");
    EXPECT_EQ(Label("Counter"), "0");
    EXPECT_EQ(Label("Max"), "/600");
    EXPECT_FALSE(CompleteShown());

    // The finished last mission stays current, so it is the one the line names.
    missions = Boot([](SaveGameData& d) { d.CurrentMissionType = M(50); });
    Score(missions, 6000);
    EXPECT_EQ(Label("Content"), "Goal 50");
    EXPECT_TRUE(CompleteShown());
    // Once the flag is cleared there is no next goal to name, so the line changes to the closing
    // text and the complete label is hidden.
    missions->ResetMissionCompleteDuringGameplay();
    hud->UpdateMissionInfo();
    EXPECT_EQ(Label("Content"), UIGame::MissionsCompleteText);
    EXPECT_EQ(Label("Counter"), "");
    EXPECT_EQ(Label("Max"), "");
    EXPECT_FALSE(CompleteShown());
}

TEST_F(MissionControllerTest, ProgressFlashesTheCountAndCompletionFlashesAndPunchesTheLabel) {
    MissionController* missions = Boot([](SaveGameData& d) { d.CurrentMissionType = M(3); });
    const engine::Color green = ColorExtension::HexToColor(UIGame::FlairColorHex);
    Score(missions, 120);
    // Three frames are enough for the flash to reach its color. Half a second later the count must
    // be back to the white it was given in the scene.
    Step(3);
    ExpectColor(labels["Counter"]->color(), green);
    StepSeconds(0.5);
    ExpectColor(labels["Counter"]->color(), engine::Color::white());

    Score(missions, 510);
    engine::Transform* complete = labels["Complete"]->transform();
    Step(3);
    ExpectColor(labels["Complete"]->color(), green);
    // Three frames in, the punch has moved the scale away from 1; the direction is left open.
    EXPECT_NE(complete->localScale().x, 1.0f);
    // Long enough for both effects to finish. The label has to return to its own scene color, not
    // to white, and to a scale of exactly 1, or repeated completions would make it drift.
    StepSeconds(2.6);
    ExpectColor(labels["Complete"]->color(), ColorExtension::HexToColor("#FFD700FF"));
    EXPECT_FLOAT_EQ(complete->localScale().x, 1.0f);
}
