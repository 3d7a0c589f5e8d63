// Whole runs down the shipped shaft with the character's height moved by script: the room
// stream, difficulty, darkness, progress, goal depths by level, the level cleared or kept,
// the first-run layout and the run report.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Random.h"
#include "engine/platform/RunReport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SavedFile.h"
#include "fixtures/ShaftRunScene.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameContinue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using GameStateType = WorldController::GameStateType;
using DifficultyType = WorldController::DifficultyType;
using UIType = UIController::UIType;
using RoomType = Room::RoomType;

// The distance between neighbouring rooms of the ring: room i starts at -16 * i, so the five rooms
// first cover heights 0 to -64.
constexpr float RoomHeight = 16.0f;

// Drives runs through WorldController directly instead of taps and damage. A test starts a run
// with StartRun, lowers the character with FallTo and ends it with Die. The waits in StartRun and
// Die carry the game through its timed states, so the next call finds the state it needs.
class ShaftRunTest : public EngineFixture {
protected:
    // The scene must be built before the singletons and objects are looked up. The closing Step
    // runs one frame, so each test begins with a scene that has already started.
    void SetUp() override {
        EngineFixture::SetUp();
        ShaftRunScene::Build(_saveDir);
        world = WorldController::Instance();
        ui = UIController::Instance();
        player = PlayerController::Instance();
        ASSERT_NE(world, nullptr);
        engine::Transform* ring = engine::ObjectStore::Find("Shaft")->transform()->Find("Rooms");
        // Children are taken in ring order, so rooms[i] keeps naming the same room when its height
        // changes. The tests compute neighbours from these indices modulo the ring's size.
        for (engine::Transform* t : ring->children()) {
            rooms.push_back(t->gameObject()->GetComponent<Room>());
        }
        ASSERT_EQ(rooms.size(), 5u);
        overlay = engine::ObjectStore::Find("Main Camera")
                      ->transform()
                      ->Find("DarknessOverlay")
                      ->gameObject()
                      ->GetComponent<engine::SpriteRenderer>();
        bar = engine::ObjectStore::Find("ProgressBar")->GetComponent<engine::Image>();
        Step();
    }

    // The HUD shown and a run started up to the first tap; goalRoll (a unit value) is the
    // start's first roll when the level is already stored.
    void StartRun(float goalRoll = -1.0f) {
        // The screen is pushed only when it is not already active, so a second run does not stack
        // another copy of it.
        if (ui->ActiveUI() != UIType::Game) {
            ui->PushUI(UIType::Game);
        }
        // 0 is a real roll that picks the deepest goal, so a negative value stands for "no
        // script". The script must be set before StartGame, which consumes the roll.
        if (goalRoll >= 0.0f) {
            engine::Random::Script({goalRoll});
        }
        world->StartGame();
        // Lets the start animation finish: the first tap is given only once the state is
        // GameStart.
        StepSeconds(1.05);
        ASSERT_EQ(world->GameState(), GameStateType::GameStart);
        world->InputStartGame();
    }
    // The character falls to y, at most perFrame units a frame.
    void FallTo(float y, float perFrame = 2.0f) {
        // Each move is followed by a frame, so the game sees the heights on the way; at 2 units a
        // frame, no 16-unit room is jumped over. The max lands the character exactly on y: from
        // -46 to -47.5 the last move is 1.5. A character already at or below y is not moved and no
        // frame runs.
        engine::Transform* t = player->transform();
        while (t->position().y > y) {
            t->set_position({0, std::max(y, t->position().y - perFrame), 0});
            Step();
        }
    }
    // Ends the run whatever the hearts left, then waits out the death until the state is GameOver,
    // when the next screen can be checked.
    void Die() {
        world->GameOver();
        StepSeconds(1.05);
        ASSERT_EQ(world->GameState(), GameStateType::GameOver);
    }
    float RoomY(size_t i) const { return rooms[i]->transform()->position().y; }
    float Darkness() const { return overlay->color().a; }
    // A reference to the live record: a test that assigns CurrentLevel here changes what the next
    // StartGame reads.
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }

    WorldController* world = nullptr;
    UIController* ui = nullptr;
    PlayerController* player = nullptr;
    std::vector<Room*> rooms;
    engine::SpriteRenderer* overlay = nullptr;
    engine::Image* bar = nullptr;
};

} // namespace

TEST_F(ShaftRunTest, PassingTheIndexRoomLaysTheRoomTwoAheadBelowTheLowest) {
    StartRun();
    for (size_t i = 0; i < rooms.size(); ++i) {
        EXPECT_FLOAT_EQ(RoomY(i), -RoomHeight * static_cast<float>(i)) << "room " << i;
    }
    // The first index room is 1, not 0. On pass 0 the character enters room 1 at -16 and room 3 is
    // laid at -48, where it already is. On pass 2 it enters room 3 at -48 and room 0 moves from 0
    // to -80, below room 4 at -64.
    size_t index = 1;
    for (int pass = 0; pass < 12; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const size_t k = (index + 2) % rooms.size();
        // The room directly above the new place of k, which is the one just below the room
        // entered.
        const size_t above = (index + 1) % rooms.size();
        const float entered = RoomY(index);
        const float belowEntered = RoomY(above);
        FallTo(entered - 0.5f);
        EXPECT_FLOAT_EQ(RoomY(index), entered) << "the room entered stays";
        EXPECT_FLOAT_EQ(RoomY(above), belowEntered) << "so does the one below it";
        EXPECT_FLOAT_EQ(RoomY(k), belowEntered - RoomHeight);
        std::vector<float> heights;
        for (size_t i = 0; i < rooms.size(); ++i) {
            heights.push_back(RoomY(i));
        }
        // The ring starts out three rooms below the first index room, so the first two moves
        // lay rooms out again in place.
        if (pass >= 2) {
            EXPECT_FLOAT_EQ(*std::min_element(heights.begin(), heights.end()), RoomY(k));
        }
        // Sorted by height, the rooms must lie 16 apart whatever their order in the ring; this
        // catches both a gap and two rooms in one place.
        std::sort(heights.begin(), heights.end());
        for (size_t i = 1; i < heights.size(); ++i) {
            EXPECT_FLOAT_EQ(heights[i] - heights[i - 1], RoomHeight) << "the ring has no gap";
        }
        EXPECT_FLOAT_EQ(engine::ObjectStore::Find("CaveCeiling")->transform()->position().y,
                        player->transform()->position().y + RoomHeight);
        index = (index + 1) % rooms.size();
    }
}

TEST_F(ShaftRunTest, DifficultyRisesWithTheDeepestPointAndNeverFalls) {
    // The depth matters here: with level 1's deepest goal of -95, the fall to -113 would clear the
    // level and no continue would be offered.
    Record().CurrentLevel = 75;
    StartRun(0.0f); // goal at -220, so the run can be continued
    ASSERT_FLOAT_EQ(world->LevelProgressRemaining(), 220.0f);
    struct Case {
        float y;
        DifficultyType difficulty;
    };
    // Rooms are requested at multiples of 16: the first below 100 at 112, below 200 at 208.
    for (const Case& c : {Case{-99, DifficultyType::Easy}, Case{-111, DifficultyType::Easy},
                          Case{-113, DifficultyType::Medium}}) {
        FallTo(c.y);
        EXPECT_EQ(world->CurrentDifficulty(), c.difficulty) << c.y;
    }
    // A continue puts the character back at the top; the depth reached is carried over.
    Die();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    ui->UIGameContinue()->Yes();
    StepSeconds(1.05);
    ASSERT_EQ(world->GameState(), GameStateType::GameContinue);
    world->InputStartGame();
    EXPECT_EQ(world->CurrentDifficulty(), DifficultyType::Medium);
    FallTo(-95);
    // After the continue the 113 units already fallen count too. The request on passing 80 comes
    // at a total still under 200, while the one on passing 96 comes at more than 200 and turns the
    // run Hard.
    EXPECT_EQ(world->CurrentDifficulty(), DifficultyType::Medium) << "113 + 82 units down";
    FallTo(-99);
    EXPECT_EQ(world->CurrentDifficulty(), DifficultyType::Hard) << "113 + 98 units down";
    FallTo(-200);
    EXPECT_EQ(world->CurrentDifficulty(), DifficultyType::Hard);

    ui->PushUI(UIType::Game);
    world->StartGame();
    EXPECT_EQ(world->CurrentDifficulty(), DifficultyType::Easy) << "a new run starts Easy";
}

TEST_F(ShaftRunTest, DarknessFollowsTheDepthDownToThreeHundredThenHolds) {
    StartRun();
    EXPECT_FLOAT_EQ(Darkness(), 0.0f);
    FallTo(-150);
    EXPECT_FLOAT_EQ(Darkness(), 150.0f / 350.0f);
    FallTo(-299);
    EXPECT_FLOAT_EQ(Darkness(), 299.0f / 350.0f);
    // The fall goes from -299 to -301, so the overlay keeps the alpha of the last frame above
    // -300, 299/350, and not a value clamped to 300/350.
    FallTo(-310);
    FallTo(-400);
    EXPECT_FLOAT_EQ(Darkness(), 299.0f / 350.0f);
    EXPECT_NEAR(overlay->color().r, 6 / 255.0f, 1e-6);
    EXPECT_NEAR(overlay->color().g, 4 / 255.0f, 1e-6);
    EXPECT_NEAR(overlay->color().b, 11 / 255.0f, 1e-6);

    ui->PushUI(UIType::Game);
    world->StartGame();
    EXPECT_FLOAT_EQ(Darkness(), 0.0f);
}

TEST_F(ShaftRunTest, GoalDepthIsDrawnInTheLevelsBand) {
    struct Case {
        int32_t level;
        float lowest;
        float highest;
    };
    // Each band is tried at its first and last level, so a limit off by one shows up; level 400
    // checks that the last band goes on. Roll 0 gives the deepest goal and roll 1 the shallowest.
    for (const Case& c : {Case{1, -95, -86}, Case{14, -95, -86}, Case{15, -130, -111},
                          Case{29, -130, -111}, Case{30, -150, -131}, Case{44, -150, -131},
                          Case{45, -170, -151}, Case{59, -170, -151}, Case{60, -195, -166},
                          Case{74, -195, -166}, Case{75, -220, -181}, Case{400, -220, -181}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Record().CurrentLevel = c.level;
        for (const auto& [roll, goal] : {std::pair{0.0f, c.lowest}, std::pair{1.0f, c.highest}}) {
            world->ClearGame();
            engine::Random::Script({roll});
            world->StartGame();
            // Proves that StartGame used the roll, so the goal below comes from it and not from
            // chance.
            EXPECT_EQ(engine::Random::scriptedRemaining(), 0u);
            EXPECT_FLOAT_EQ(world->LevelProgressRemaining(), -goal) << "roll " << roll;
        }
    }
}

TEST_F(ShaftRunTest, PassingTheGoalClearsTheLevelWhichTheNextGameOverRaises) {
    const int32_t storedType = Record().LevelTypeAsInt;
    // -1 means that no level is stored. With one stored, the first roll of the start is the goal,
    // which the scripted 0 below relies on.
    ASSERT_NE(storedType, -1) << "the level of the next run is made before the first frame";
    StartRun(0.0f); // goal at -95
    const engine::Color buttonColor = AssetController::Instance()->SpriteAsset().ButtonColor;
    EXPECT_EQ(bar->color(), buttonColor);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    FallTo(-47.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    FallTo(-94);
    EXPECT_FALSE(world->GameWon());
    FallTo(-96);
    EXPECT_TRUE(world->GameWon());
    EXPECT_EQ(bar->color(), engine::Color::white());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 94.0f / 95.0f) << "the fill stops where it was";
    // White once: the bar is not coloured again, and its fill stays.
    const engine::Color red{1, 0, 0, 1};
    // A colour the game does not set here: painting the bar white again would go unnoticed on a
    // white bar, but shows on a red one.
    bar->set_color(red);
    FallTo(-130);
    EXPECT_EQ(bar->color(), red);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 94.0f / 95.0f);

    Die();
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver) << "no continue for a cleared level";
    EXPECT_EQ(Record().CurrentLevel, 2);
    EXPECT_EQ(Record().LevelTypeAsInt, -1);
    // Read back from disk, so the raised level is known to be saved and not only changed in
    // memory.
    std::ifstream in(SavedFile());
    const Json file = Json::parse(in);
    EXPECT_EQ(file["CurrentLevel"], 2);
    EXPECT_EQ(file["LevelTypeAsInt"], -1);

    ui->PopUI();
    // No roll is scripted, because with no level stored the first roll would not be the goal.
    StartRun();
    EXPECT_NE(Record().LevelTypeAsInt, -1) << "the next run makes a new level";
    EXPECT_EQ(engine::ObjectStore::Find("LevelCounter")->GetComponent<engine::Text>()->text(), "2");
}

TEST_F(ShaftRunTest, LosingKeepsTheLevelAndTheNextRunDrawsANewGoal) {
    const CurrentLevel& level = LevelController::Instance()->TheCurrentLevel();
    // The name, list and attributes are copied now, while level stays a reference, so the checks
    // at the end compare the level before the runs with the one after.
    const std::string name = level.Name;
    const std::vector<RoomType> shortList = level.RoomTypeShortList();
    const std::array<int32_t, SaveGameData::LevelAttributeCount> stored = Record().LevelAttributes;
    StartRun(0.0f);
    EXPECT_FLOAT_EQ(world->LevelProgressRemaining(), 95.0f);
    FallTo(-60);
    EXPECT_FLOAT_EQ(world->LevelProgressRemaining(), 35.0f);
    Die();
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    // Declined: the back action closes the offer, which reports it.
    ui->UIHide();
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
    EXPECT_EQ(Record().CurrentLevel, 1);

    ui->PopUI();
    // The other end of the band: a goal of 86 instead of 95 shows that the goal is drawn anew
    // while the level stays.
    StartRun(1.0f);
    EXPECT_FLOAT_EQ(world->LevelProgressRemaining(), 86.0f);
    EXPECT_EQ(level.Name, name);
    EXPECT_EQ(level.RoomTypeShortList(), shortList);
    EXPECT_EQ(Record().LevelAttributes, stored);
}

TEST_F(ShaftRunTest, FirstRunSinceStartOrOnLevelOneGetsTheTutorialLayout) {
    engine::GameObject* tutorial =
        engine::ObjectStore::Find("HUD")->transform()->Find("TutorialHolder")->gameObject();
    engine::GameObject* shop = engine::ObjectStore::Find("ShopButton");
    engine::GameObject* blocker = engine::ObjectStore::Find("ShopInputBlocker");
    ASSERT_FALSE(tutorial->activeSelf()) << "hidden before the first frame";
    struct Case {
        int32_t level;
        int32_t runsCounted; // by the HUD, this run included
        bool firstRunLayout;
    };
    GameController* game = GameController::Instance();
    // The play counter is only ever raised, so the cases must stay in rising order of runsCounted.
    // Level 5 on run 1 and level 1 on run 2 show that either condition alone gives the layout;
    // level 3 on run 2 meets neither.
    for (const Case& c : {Case{1, 1, true}, Case{5, 1, true}, Case{1, 2, true}, Case{3, 2, false},
                          Case{3, 3, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", run " + std::to_string(c.runsCounted));
        while (game->GamePlayCounter() < c.runsCounted) {
            game->IncrementGamePlayCounter();
        }
        Record().CurrentLevel = c.level;
        world->ClearGame();
        ui->PushUI(UIType::Game);
        world->StartGame();
        EXPECT_EQ(rooms[0]->CurrentRoomType(), RoomType::Empty);
        EXPECT_EQ(tutorial->activeSelf(), c.firstRunLayout);
        EXPECT_EQ(shop->activeSelf(), !c.firstRunLayout);
        if (c.firstRunLayout) {
            EXPECT_EQ(rooms[1]->CurrentRoomType(), RoomType::MostlyEmpty);
            EXPECT_FALSE(blocker->activeSelf());
        } else {
            // The tutorial level never draws MostlyEmpty, the first entry of its list.
            EXPECT_NE(rooms[1]->CurrentRoomType(), RoomType::MostlyEmpty);
        }
    }
}

TEST_F(ShaftRunTest, RunReportNamesTheStateTheLevelAndTheRing) {
    StartRun();
    const nlohmann::ordered_json report = engine::RunReport::Build()["world"];
    const CurrentLevel& level = LevelController::Instance()->TheCurrentLevel();
    EXPECT_EQ(report["state"], "GamePlaying");
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["levelType"], "Tutorial");
    EXPECT_EQ(report["levelName"], level.Name);
    EXPECT_EQ(report["levelHint"], "Get Ready!");
    // The size must be asserted first: indexing a const JSON array past its end is undefined.
    ASSERT_EQ(report["rooms"].size(), rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i) {
        EXPECT_EQ(report["rooms"][i], std::string(engine::EnumToName(rooms[i]->CurrentRoomType())));
    }
    EXPECT_EQ(report["rooms"][0], "Empty");
    EXPECT_EQ(report["rooms"][1], "MostlyEmpty");
}
