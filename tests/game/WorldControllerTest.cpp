// The run state machine on a small ring: repeated starts and deaths, the screen a run ends on,
// timed states under a stopped clock, the pause switch, the quit events, bullets taken back,
// the welcome line and hint, and the debug room outside the editor.
#include "game/core/WorldController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/DataError.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SceneJson.h"
#include "game/marketing/AnalyticsController.h"
#include "game/player/PlayerController.h"
#include "game/presentation/PoolController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using GameStateType = WorldController::GameStateType;
using UIType = UIController::UIType;
using RoomType = Room::RoomType;

// Plays runs in a scene of three rooms and checks the controller's state, the active screen and
// what neighbouring controllers were told. SmallWorld describes the scene and Build loads it,
// fetches the controllers and runs one frame; StartRun then takes the world through the start
// countdown into play. These three lengths go into the scene as the durations of the timed states,
// and tests step by them with 0.05 seconds to spare. They differ from one another, so a state that
// ran on the wrong length would show.
constexpr float StartSeconds = 1.0f;
constexpr float ContinueSeconds = 0.5f;
constexpr float OverSeconds = 0.75f;

// Makes a scene object entry without a rect, for things that need no layout.
Json Named(const char* name, Json components = Json::array(), Json children = Json::array()) {
    return {{"name", name}, {"components", components}, {"children", children}};
}

// Three rooms, the screen stand-ins, a Bullet pool, analytics and the save record; no level
// tables, so rooms are laid out Empty and the goal roll is the start's only roll.
Json SmallWorld(Json worldFields = Json::object()) {
    Json world = {{"type", "WorldController"},
                  {"_gameStartAnimationTime", StartSeconds},
                  {"_gameContinueAnimationTime", ContinueSeconds},
                  {"_gameOverAnimationTime", OverSeconds},
                  {"_roomList", {"Ring/R0", "Ring/R1", "Ring/R2"}},
                  {"_levelNameText", "HUD/Name"},
                  {"_levelHintText", "HUD/Hint"},
                  {"_shopButton", "HUD/Shop"},
                  {"_shopInputBlockerObject", "HUD/Blocker"},
                  {"_spawnedObjectHolder", "Spawned"}};
    // Applied last, so a field passed in by a test replaces the default of the same name. Only the
    // top level is merged: a list given by a test replaces the whole list.
    world.update(worldFields);
    auto label = [](const char* name) {
        return Json{{"name", name}, {"rect", true}, {"components", {{{"type", "Text"}}}}};
    };
    // The bullet template sits under an inactive parent, which keeps it out of play itself. The
    // pool's four copies are just what the bullet test takes.
    return {
        {"objects",
         {Named("SaveGameController", {{{"type", "SaveGameController"}}}),
          Named("AnalyticsController", {{{"type", "AnalyticsController"}}}),
          {{"name", "Templates"}, {"active", false}, {"children", {Named("Bullet")}}},
          Named(
              "PoolController",
              {{{"type", "PoolController"},
                {"_poolDictionary",
                 {{{"Type", "Bullet"}, {"ObjectTemplate", "Templates/Bullet"}, {"Amount", 4}}}}}}),
          Named("UI",
                {{{"type", "UIController"},
                  {"_uiPause", "UI/Pause"},
                  {"_uiGameContinue", "UI/GameContinue"}}},
                {Named("Pause", {{{"type", "UIPause"}}}),
                 Named("GameContinue", {{{"type", "UIGameContinue"}}})}),
          Named("HUD", Json::array(),
                {label("Name"), label("Hint"), Named("Shop"), Named("Blocker")}),
          Named("Spawned"),
          Named("Player", {{{"type", "PlayerController"}}}),
          Named("Ring", Json::array(),
                {Named("R0", {{{"type", "Room"}}}), Named("R1", {{{"type", "Room"}}}),
                 Named("R2", {{{"type", "Room"}}})}),
          Named("WorldController", {world})}}};
}

class WorldControllerTest : public EngineFixture {
protected:
    // The controllers are fetched again on each call, because a test that loops over cases resets
    // the loop and builds a new scene for each one.
    void Build(Json worldFields = Json::object()) {
        engine::SceneFile::Build(SceneJson::WithStandInScreens(SmallWorld(std::move(worldFields))),
                                 "WorldControllerTest");
        world = WorldController::Instance();
        ui = UIController::Instance();
        player = PlayerController::Instance();
        // Exactly one frame: the welcome test reads the name's fade at this point, while its alpha
        // is still between 0 and 1.
        Step();
    }
    // The HUD is shown and the run started: the countdown passed and the first tap confirmed.
    void StartRun() {
        // Leaves the world in play. The tap is given only once GameStart is reached, 1.05 seconds
        // after the start.
        ui->PushUI(UIType::Game);
        world->StartGame();
        StepSeconds(StartSeconds + 0.05);
        ASSERT_EQ(world->GameState(), GameStateType::GameStart);
        world->InputStartGame();
    }
    void MovePlayerTo(float y) {
        // The frame lets the world notice the new height. The run goes downwards, so lower values
        // are further along.
        player->transform()->set_position({0, y, 0});
        Step();
    }
    bool PauseEnabled() const { return ui->UIPause()->PauseEnabled(); }

    // Set by Build; a value kept from before a loop reset belongs to the earlier scene.
    WorldController* world = nullptr;
    UIController* ui = nullptr;
    PlayerController* player = nullptr;
};

} // namespace

TEST_F(WorldControllerTest, SecondStartGameDuringTheStartAnimationKeepsTheCountdown) {
    Build();
    ui->PushUI(UIType::Game);
    world->StartGame();
    StepSeconds(0.6);
    // A start draws its goal with one random roll, so an unchanged roll count shows that the
    // second call did no set-up.
    const uint64_t rolls = engine::Random::rollCount();
    world->StartGame();
    EXPECT_EQ(engine::Random::rollCount(), rolls) << "no new goal drawn: the start was not redone";
    // Brings the total to 0.6 + 0.45 = 1.05 seconds. A countdown begun anew by the second call
    // would still have 0.55 to go.
    StepSeconds(StartSeconds - 0.6 + 0.05);
    EXPECT_EQ(world->GameState(), GameStateType::GameStart);
}

TEST_F(WorldControllerTest, GameOverIsIgnoredOnceTheRunIsEnding) {
    Build();
    StartRun();
    world->GameOver();
    EXPECT_EQ(world->GameState(), GameStateType::GameOverAnimation);
    StepSeconds(0.5);
    world->GameOver();
    // 0.5 + 0.3 = 0.8 seconds since the first death, just past 0.75. Had the second call restarted
    // the countdown, 0.45 would be left.
    StepSeconds(OverSeconds - 0.5 + 0.05);
    ASSERT_EQ(world->GameState(), GameStateType::GameOver) << "the countdown was not restarted";
    // The third call comes after the end, when the final screen is already open, so the whole
    // stack is compared and not just its top.
    const std::vector<UIType> screens = ui->UIStack();
    world->GameOver();
    Step();
    EXPECT_EQ(world->GameState(), GameStateType::GameOver);
    EXPECT_EQ(ui->UIStack(), screens) << "no second screen opened";
}

TEST_F(WorldControllerTest, RunEndsOnTheContinueOfferOnlyWhenOneIsLeftAndTheLevelIsNotCleared) {
    struct Case {
        const char* what;
        bool continueEnabled;
        bool continueUsed;
        bool passGoal;
        UIType screen;
    };
    // The first row is the one that gets the offer; each of the others changes a single condition
    // of it, so the condition that took the offer away is known.
    for (const Case& c : {
             Case{"offer left", true, false, false, UIType::GameContinue},
             Case{"offer used in this run", true, true, false, UIType::GameOver},
             Case{"continues switched off", false, false, false, UIType::GameOver},
             Case{"level cleared", true, false, true, UIType::GameOver},
         }) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        Build();
        ui->UIGameContinue()->set_GameContinueEnabled(c.continueEnabled);
        // Both flags are set before the run starts, so the second row also relies on the start
        // leaving the used flag as it is.
        ui->UIGameContinue()->set_GameContinueUsed(c.continueUsed);
        StartRun();
        // At -100 the goal counts as passed and at -20 it does not; the check below confirms this
        // before the death.
        MovePlayerTo(c.passGoal ? -100.0f : -20.0f);
        ASSERT_EQ(world->GameWon(), c.passGoal);
        world->GameOver();
        StepSeconds(OverSeconds + 0.05);
        EXPECT_EQ(ui->ActiveUI(), c.screen);
    }
}

TEST_F(WorldControllerTest, DecliningTheContinueShowsTheGameOverScreen) {
    Build();
    StartRun();
    world->GameOver();
    StepSeconds(OverSeconds + 0.05);
    ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
    // The continue screen marks its offer used and closes before it reports the refusal.
    ui->UIGameContinue()->set_GameContinueUsed(true);
    ui->PopUI();
    // The state is GameOver before and after the refusal. What changes is the screen, from the
    // offer to the final one.
    world->UIGameContinueFailed();
    EXPECT_EQ(world->GameState(), GameStateType::GameOver);
    EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
}

TEST_F(WorldControllerTest, TimedStatesStandStillWhileTheTimeScaleIsZero) {
    struct Case {
        const char* what;
        std::function<void(WorldController&)> enter;
        GameStateType timed;
        GameStateType next;
        float seconds;
    };
    // Each row enters its timed state straight from the built world, with no run played first, so
    // the three share the same steps below.
    for (const Case& c : {
             Case{"start", [](WorldController& w) { w.StartGame(); },
                  GameStateType::GameStartAnimation, GameStateType::GameStart, StartSeconds},
             Case{"death", [](WorldController& w) { w.GameOver(); },
                  GameStateType::GameOverAnimation, GameStateType::GameOver, OverSeconds},
             Case{"continue", [](WorldController& w) { w.UIGameContinuePassed(); },
                  GameStateType::GameContinueAnimation, GameStateType::GameContinue,
                  ContinueSeconds},
         }) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        Build();
        ui->PushUI(UIType::Game);
        c.enter(*world);
        ASSERT_EQ(world->GameState(), c.timed);
        engine::Time::set_timeScale(0.0f);
        // Four times the length, so a countdown on unscaled time would be long over. For the death
        // that is 3 seconds.
        StepSeconds(c.seconds * 4);
        EXPECT_EQ(world->GameState(), c.timed);
        engine::Time::set_timeScale(1.0f);
        // The full length must still be left after the stop: for the death, 0.70 more seconds
        // change nothing and the state ends by 0.80.
        StepSeconds(c.seconds - 0.05);
        EXPECT_EQ(world->GameState(), c.timed);
        StepSeconds(0.1);
        EXPECT_EQ(world->GameState(), c.next);
    }
}

TEST_F(WorldControllerTest, PauseIsAllowedOnlyOutsideTheTimedStates) {
    Build();
    // One frame has run in Build, but no run has been started, so the switch is still on.
    EXPECT_TRUE(PauseEnabled()) << "GameNotPlaying before the first frame";
    ui->PushUI(UIType::Game);
    world->StartGame();
    EXPECT_FALSE(PauseEnabled()) << "GameStartAnimation";
    StepSeconds(StartSeconds + 0.05);
    EXPECT_TRUE(PauseEnabled()) << "GameStart";
    world->InputStartGame();
    EXPECT_TRUE(PauseEnabled()) << "GamePlaying";
    world->GameOver();
    EXPECT_FALSE(PauseEnabled()) << "GameOverAnimation";
    StepSeconds(OverSeconds + 0.05);
    EXPECT_TRUE(PauseEnabled()) << "GameOver";
    // Closes the screen that the death opened, as the continue screen does before it reports.
    ui->PopUI();
    world->UIGameContinuePassed();
    EXPECT_FALSE(PauseEnabled()) << "GameContinueAnimation";
    StepSeconds(ContinueSeconds + 0.05);
    EXPECT_TRUE(PauseEnabled()) << "GameContinue";
    // No frame runs between these two calls, so ClearGame has to leave the pause switch on at
    // once, without waiting for a countdown.
    world->GameOver();
    world->ClearGame();
    EXPECT_TRUE(PauseEnabled()) << "GameNotPlaying";
}

TEST_F(WorldControllerTest, SendingTheAppAwayInTheFirstSessionSendsTheQuitEvents) {
    struct Case {
        const char* what;
        int32_t gamePlayCounter;
        bool paused;
        double secondsAfterLoad;
        std::vector<std::string> events;
    };
    // The first two rows fix the limit: exactly 60 seconds still counts as before engagement, 61
    // does not. The others each break one condition for sending: the app is coming back, or the
    // play counter is not 1.
    for (const Case& c : {
             Case{"within a minute", 1, true, 60.0, {"GameQuit", "GameQuitBeforeEngagement"}},
             Case{"after a minute", 1, true, 61.0, {"GameQuit"}},
             Case{"resuming", 1, false, 1.0, {}},
             Case{"before the first menu", 0, true, 1.0, {}},
             Case{"a later session", 2, true, 1.0, {}},
         }) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        // The save directory is emptied for each row, so nothing written to it by one row can turn
        // up in the next.
        std::filesystem::remove_all(_saveDir);
        std::filesystem::create_directories(_saveDir);
        Build();
        SaveGameController::Instance()->SaveGameData().GamePlayCounter = c.gamePlayCounter;
        // One long frame carries the clock to the wanted time. Its length is what remains after
        // the time already spent in Build.
        Step(1, c.secondsAfterLoad - engine::Time::timeSinceLevelLoad());
        world->OnApplicationPause(c.paused);
        const AnalyticsOutbox* outbox = AnalyticsController::Instance()->Outbox();
        std::vector<std::string> sent;
        for (size_t i = 0; i < outbox->size(); ++i) {
            // Events are held as JSON text. Only their names are collected, in outbox order, so
            // the order of sending is checked as well.
            sent.push_back(Json::parse(outbox->event(i))["name"].get<std::string>());
        }
        EXPECT_EQ(sent, c.events);
    }
}

TEST_F(WorldControllerTest, RequestingARoomTakesBackBulletsMoreThanTenAboveTheCharacter) {
    Build();
    StartRun();
    PoolController* pools = PoolController::Instance();
    // Heights above the character's, which will be just below room 1 at -16.
    const std::vector<float> above = {10.5f, 12.0f, 9.5f, 30.0f};
    std::vector<engine::GameObject*> bullets;
    for (float height : above) {
        engine::GameObject* bullet = pools->GetPooledObject(PoolController::PoolType::Bullet);
        ASSERT_NE(bullet, nullptr);
        bullet->SetActive(true);
        bullet->transform()->SetParent(world->SpawnedObjectHolder());
        // Heights are measured from -16.5, where the character will be: 10.5 above it is y = -6.
        bullet->transform()->set_position({0, -16.5f + height, 0});
        world->AddRemoveBullet(bullet->transform(), false);
        // The repeated call is deliberate. A bullet told twice must be held once; otherwise the
        // single removal of bullet 3 below would leave an entry behind, and at 30 above the
        // character it would be taken back.
        world->AddRemoveBullet(bullet->transform(), false);
        bullets.push_back(bullet);
    }
    // A bullet that took itself back is no longer the world's to return.
    world->AddRemoveBullet(bullets[3]->transform(), true);
    // Just below room 1, so that room counts as passed and the next one is requested, which is
    // when the bullets are checked.
    MovePlayerTo(-16.5f);
    EXPECT_FALSE(bullets[0]->activeSelf());
    EXPECT_FALSE(bullets[1]->activeSelf()) << "right after a removal the walk looks again";
    // 9.5 is within the limit of ten, so this one stays, while 10.5 and 12 were taken back.
    EXPECT_TRUE(bullets[2]->activeSelf());
    EXPECT_TRUE(bullets[3]->activeSelf());
}

TEST_F(WorldControllerTest, WelcomeLineAndHintFadeInAndTheRunFadesThemOut) {
    Build();
    auto* name = engine::ObjectStore::Find("Name")->GetComponent<engine::Text>();
    auto* hint = engine::ObjectStore::Find("Hint")->GetComponent<engine::Text>();
    engine::GameObject* shop = engine::ObjectStore::Find("Shop");
    engine::GameObject* blocker = engine::ObjectStore::Find("Blocker");
    // One frame after the start: the name fades in from 0, the hint waits for it.
    EXPECT_EQ(name->text(), "<size=70%>welcome to the\n</size>");
    EXPECT_GT(name->color().a, 0.0f);
    EXPECT_LT(name->color().a, 1.0f);
    // An alpha of exactly 0 shows that the hint has not begun, rather than that it is merely
    // behind.
    EXPECT_EQ(hint->color().a, 0.0f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(name->color().a, 1.0f);
    EXPECT_LT(hint->color().a, 1.0f);
    StepSeconds(0.3);
    // About 0.6 seconds after the start both fades are done, one after the other.
    EXPECT_FLOAT_EQ(hint->color().a, 1.0f);
    EXPECT_TRUE(shop->activeSelf());

    world->ToggleRoomDetails(true);
    // The shop button and its blocker go at once, without waiting for the texts to fade.
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(name->color().a, 0.0f);
    EXPECT_GT(hint->color().a, 0.9f) << "the hint fades after the name";
    StepSeconds(0.15);
    // Opening the shop mid-fade shows both at once, and the fade does not come back.
    world->ToggleRoomDetails(false);
    EXPECT_FLOAT_EQ(name->color().a, 1.0f);
    EXPECT_FLOAT_EQ(hint->color().a, 1.0f);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_TRUE(blocker->activeSelf());
    // Waits on, so that a fade still running from before would have pulled the hint below 1.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hint->color().a, 1.0f);
}

TEST_F(WorldControllerTest, DebugRoomIsUsedOnlyInTheEditor) {
    struct Case {
        engine::RuntimePlatform platform;
        RoomType requested;
    };
    // Both rows ask for the Donut room and differ only in platform. Empty is what a room gets
    // without level tables, so it shows that the debug setting was passed over.
    for (const Case& c : {Case{engine::RuntimePlatform::WindowsEditor, RoomType::Donut},
                          Case{engine::RuntimePlatform::Android, RoomType::Empty}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        engine::Loop::Reset();
        // Set before the build, so the whole scene loads under this platform.
        engine::Application::SetPlatform(c.platform);
        Build({{"_debugging", true}, {"_debugRoomType", "Donut"}});
        StartRun();
        MovePlayerTo(-16.5f);
        // Room 1 was passed, so the room two ahead of it, room 0, was laid out again.
        const Room* moved = engine::ObjectStore::Find("Ring")
                                ->transform()
                                ->Find("R0")
                                ->gameObject()
                                ->GetComponent<Room>();
        // Two ahead of room 1 in a ring of three is (1 + 2) % 3 = 0, which is why R0 is the one
        // read.
        EXPECT_EQ(moved->CurrentRoomType(), c.requested);
    }
    // The platform is a global setting, so the Android of the last row is put back to the editor
    // for the tests that follow.
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
}

TEST(WorldControllerScene, ARingOfFewerThanThreeRoomsStopsTheSceneNamingTheField) {
    // This test has no fixture, so it clears the loop itself, here and at the end.
    engine::Loop::Reset();
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "R0", "components": [{"type": "Room"}]},
        {"name": "R1", "components": [{"type": "Room"}]},
        {"name": "World", "components": [{"type": "WorldController", "_roomList": ["R0", "R1"]}]}
    ]})");
    // The error is caught by hand because its file and key are checked too; an expected-throw
    // macro would check only the type.
    try {
        engine::SceneFile::Build(scene, "data/scene/Game.json");
        ADD_FAILURE() << "a two-room ring loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file(), "data/scene/Game.json");
        // The key must name the object, the component's index and the field. Only this part is
        // compared, so whatever stands before it is left open.
        EXPECT_NE(e.key().find("(World).components[0]._roomList"), std::string::npos) << e.key();
    }
    // A refused scene must leave no objects behind, not even the two rooms listed ahead of the
    // world.
    EXPECT_TRUE(engine::ObjectStore::Roots().empty());
    engine::Loop::Reset();
}
