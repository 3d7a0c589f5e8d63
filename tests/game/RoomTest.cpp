// Laying rooms out: what goes back to the pools, the mirror roll, the difficulty gate, spawn
// chances, the bats a spikes level leaves out, placement by kind, and the shipped shaft.
#include "game/level/Room.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SceneJson.h"
#include "game/core/AssetController.h"
#include "game/core/WorldController.h"
#include "game/level/LevelController.h"
#include "game/level/RoomPlatform.h"
#include "game/player/Enemy.h"
#include "game/player/PlayerController.h"
#include "game/presentation/PoolController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using PoolType = PoolController::PoolType;
using RoomType = Room::RoomType;
using LevelType = Level::LevelType;
using DifficultyType = WorldController::DifficultyType;

const std::string ShippedData = std::string(DEEPSHOT_SOURCE_DIR) + "/data";

// One row of a layout, in the form rooms.json uses. With the defaults a detail is placed at every
// difficulty and costs no chance roll, because a chance of 1 is not rolled; tests that count rolls
// depend on that.
Json Detail(const char* pool, float x, float y, float chance = 1.0f,
            const char* difficulty = "Easy") {
    return {{"PoolType", pool},
            {"Position", {x, y, 0}},
            {"MinimumDifficultyType", difficulty},
            {"SpawnChance", chance}};
}
Json Bat(const char* kind, float x, float y, float chance = 1.0f) {
    Json d = Detail("EnemyBat", x, y, chance);
    d["EnemyType"] = kind;
    return d;
}
Json Ledge(const char* shape, float x, float y) {
    Json d = Detail("PlatformLedge", x, y);
    d["LedgePlatformType"] = shape;
    return d;
}
Json Floating(const char* shape, float x, float y) {
    Json d = Detail("PlatformFloating", x, y);
    d["FloatingPlatformType"] = shape;
    return d;
}

// The layouts of these tests, in place of shipped ones.
Json TestLayouts() {
    // Keys are RoomType names, so each entry replaces the shipped layout of that name. Details are
    // placed in the order listed, which is why the tests can pick objects by position, such as
    // Donut's coin at 2 and its bat at 3.
    return {
        {"TwoShelves", // one of each kind at x = 2, and ledges at -2 and 0
         {Bat("Chaser", 2, 1), Detail("GameCoin", 2, 2), Floating("Floating_2x1", 2, 3),
          Ledge("Anchored_2x1", 2, -1), Ledge("Anchored_2x1", -2, -3),
          Ledge("Anchored_2x1", 0, -5)}},
        {"ThreeShelves", // a coin per difficulty, told apart by height
         {Detail("GameCoin", 0, 1), Detail("GameCoin", 0, 2, 1, "Medium"),
          Detail("GameCoin", 0, 3, 1, "Hard")}},
        {"FourLedges", // coins of chance 0, 1, 0.5 and 1.5, told apart by height
         {Detail("GameCoin", 0, 1, 0), Detail("GameCoin", 0, 2, 1), Detail("GameCoin", 0, 3, 0.5f),
          Detail("GameCoin", 0, 4, 1.5f)}},
        {"MiddleLedge", {Bat("Chaser", 0, 1), Detail("GameCoin", 0, 2)}},
        {"Donut",
         {Ledge("Anchored_3x1", -3.5f, 0), Floating("Floating_4x1", 0, 3), Detail("GameCoin", 0, 5),
          Bat("Chaser", 0, -3)}},
        {"Hourglass", {Bat("Chaser", -2, 0), Bat("Shooter", 0, 0), Bat("Random", 2, 0)}},
    };
}

// Template parts named after the shapes, as the shipped templates name theirs.
Json PlatformTemplate(const std::string& name, const char* pool, int first, int count) {
    Json children = Json::array(), shapes = Json::array(), strips = Json::array();
    // The ledge template takes values 0 to 9 and the floating one 10 to 16, so a shape's place in
    // the array is its value minus first: value 12 is entry 2 of the floating template.
    for (int v = first; v < first + count; ++v) {
        std::string shape(engine::EnumToName(static_cast<RoomPlatform::LedgeType>(v)));
        children.push_back({{"name", shape}});
        shapes.push_back("Templates/" + name + "/" + shape);
    }
    // The order counts, because a platform picks its strip by place in this list and not by name.
    for (const char* strip : {"Spikes4", "Spikes3", "Spikes2"}) {
        children.push_back({{"name", strip}});
        strips.push_back("Templates/" + name + "/" + strip);
    }
    return {{"name", name},
            {"components",
             {{{"type", "RoomPlatform"},
               {"_poolType", pool},
               {"_ledgeObjectArray", shapes},
               {"_supportObjectArray", strips}}}},
            {"children", children}};
}

Json Pool(const char* type, const char* templ, int amount) {
    return {{"Type", type},
            {"ObjectTemplate", std::string("Templates/") + templ},
            {"Amount", amount},
            {"CanGrow", true}};
}

class RoomTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must come before Build, since the AssetController made there has to find the replaced
        // layouts.
        engine::Application::SetDataPath(DataWithLayouts(TestLayouts()));
    }

    // The shipped data with some layouts replaced.
    std::string DataWithLayouts(const Json& layouts) const {
        const fs::path data = _saveDir / "data";
        fs::create_directories(data);
        for (const char* folder : {"tables", "sprites", "audio"}) {
            fs::copy(fs::path(ShippedData) / folder, data / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        std::ifstream in(data / "tables" / "rooms.json");
        Json rooms = Json::parse(in);
        in.close();
        for (const auto& [type, details] : layouts.items()) {
            rooms["RoomLayoutDictionary"][type] = details;
        }
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // its folder is handed out.
        std::ofstream(data / "tables" / "rooms.json") << rooms.dump(2);
        return data.string();
    }

    // Controllers, small pools of bare templates and two rooms; extra objects go on the end.
    void Build(int bats = 4, const Json& extra = Json::array()) {
        // The first seven entries have fixed places, because Build picks the rooms by index: 5 is
        // Room and 6 is OtherRoom. The templates sit under an inactive parent, so they take no
        // part in the scene themselves.
        Json objects = {
            {{"name", "SaveGameController"}, {"components", {{{"type", "SaveGameController"}}}}},
            {{"name", "AssetController"}, {"components", {{{"type", "AssetController"}}}}},
            {{"name", "LevelController"}, {"components", {{{"type", "LevelController"}}}}},
            {{"name", "Templates"},
             {"active", false},
             {"children",
              {PlatformTemplate("Ledge", "PlatformLedge", 0, 10),
               PlatformTemplate("Floating", "PlatformFloating", 10, 7),
               {{"name", "Coin"}},
               {{"name", "Bat"},
                {"components", {{{"type", "Enemy"}}, {{"type", "SpriteRenderer"}}}}}}}},
            {{"name", "PoolController"},
             {"components",
              {{{"type", "PoolController"},
                {"_poolDictionary",
                 {Pool("PlatformLedge", "Ledge", 4), Pool("PlatformFloating", "Floating", 4),
                  Pool("GameCoin", "Coin", 4), Pool("EnemyBat", "Bat", bats)}}}}}},
            {{"name", "Room"}, {"position", {0, -16, 0}}, {"components", {{{"type", "Room"}}}}},
            {{"name", "OtherRoom"},
             {"position", {0, -32, 0}},
             {"components", {{{"type", "Room"}}}}},
        };
        // Appended last so that the indices of the two rooms do not shift.
        for (const Json& o : extra) {
            objects.push_back(o);
        }
        auto roots = engine::SceneFile::Build(SceneJson::WithStandInScreens({{"objects", objects}}),
                                              "Game.json");
        room = roots[5]->GetComponent<Room>();
        otherRoom = roots[6]->GetComponent<Room>();
        pools = PoolController::Instance();
    }

    static void UseLevel(LevelType type) { LevelController::Instance()->LoadSpecificLevel(type); }

    // What a room holds, in the order it was placed.
    static std::vector<engine::GameObject*> Placed(const Room* r) {
        std::vector<engine::GameObject*> out;
        // An object belongs to a room by being its child, so one that went back to its pool drops
        // out of this list.
        for (engine::Transform* child : r->transform()->children()) {
            out.push_back(child->gameObject());
        }
        return out;
    }
    // Heights of the placed coins, which these layouts use to tell details apart.
    static std::vector<float> PlacedHeights(const Room* r) {
        std::vector<float> ys;
        for (engine::GameObject* o : Placed(r)) {
            ys.push_back(o->transform()->localPosition().y);
        }
        return ys;
    }
    bool AllIdle(PoolType type) const {
        const PoolData* pool = pools->FindPoolData(type);
        // An idle object hangs under its pool's container, so the two counts agree only when none
        // is still out in a room.
        return pool->ContainerTransform->childCount() ==
               static_cast<int>(pool->PooledObjectList.size());
    }
    // A roll of 0.5 still mirrors a room and 0.51 does not. Scripted values queue up, and this one
    // must be first, as Setup rolls for the mirror before anything else.
    static void ScriptMirror(bool mirrored) { engine::Random::Script({mirrored ? 0.5f : 0.51f}); }

    Room* room = nullptr;
    Room* otherRoom = nullptr;
    PoolController* pools = nullptr;
};

} // namespace

TEST_F(RoomTest, MirroringFlipsBatsCoinsAndLedgesButNeverFloatingPlatforms) {
    struct Expected {
        float x;
        float turn; // local y rotation, ledges only
    };
    struct Case {
        bool mirrored;
        std::vector<Expected> placed; // bat, coin, floating, ledges at 2, -2 and 0
    };
    // A ledge at 2 is turned by 180 and one at -2 is not. Mirrored, each swaps both side and turn:
    // 2 becomes -2 with turn 0. The ledge at 0 stays in place yet still turns from 0 to 180, so
    // the turn cannot be worked out from the final x alone.
    const Case cases[] = {
        {false, {{2, 0}, {2, 0}, {2, 0}, {2, 180}, {-2, 0}, {0, 0}}},
        {true, {{-2, 0}, {-2, 0}, {2, 0}, {-2, 0}, {2, 180}, {0, 180}}},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirrored ? "mirrored" : "as listed");
        ScriptMirror(c.mirrored);
        // The second pass lays out over the first, so Setup has to give back the six objects
        // before placing six new ones; otherwise the count below would be twelve.
        room->Setup(RoomType::TwoShelves);
        std::vector<engine::GameObject*> placed = Placed(room);
        ASSERT_EQ(placed.size(), c.placed.size());
        const float heights[] = {1, 2, 3, -1, -3, -5};
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE("detail " + std::to_string(i));
            engine::Transform* t = placed[i]->transform();
            EXPECT_TRUE(placed[i]->activeSelf());
            EXPECT_FLOAT_EQ(t->localPosition().x, c.placed[i].x);
            EXPECT_FLOAT_EQ(t->localPosition().y, heights[i]);
            EXPECT_FLOAT_EQ(t->localEulerAngles().y, c.placed[i].turn);
        }
    }
}

// Difficulty is reached the way a game reaches it: a run is started and the character moved to a
// depth. Depth runs downwards, so y = -150 is past 100 but not 200, which gives Medium and with it
// the Easy and Medium coins.
TEST_F(RoomTest, DetailsAboveTheCurrentDifficultyAreSkipped) {
    // The world raises the difficulty as the character passes depths of 100 and 200.
    Json world = Json::array({
        {{"name", "UIController"}, {"components", {{{"type", "UIController"}}}}},
        {{"name", "Player"}, {"components", {{{"type", "PlayerController"}}}}},
        {{"name", "Ring"},
         {"children",
          {{{"name", "R0"}, {"components", {{{"type", "Room"}}}}},
           {{"name", "R1"}, {"components", {{{"type", "Room"}}}}},
           {{"name", "R2"}, {"components", {{{"type", "Room"}}}}}}}},
        {{"name", "WorldController"},
         {"components",
          {{{"type", "WorldController"},
            {"_gameStartAnimationTime", 0},
            {"_roomList", {"Ring/R0", "Ring/R1", "Ring/R2"}}}}}},
    });
    struct Case {
        float depth;
        DifficultyType difficulty;
        std::vector<float> placed;
    };
    for (const Case& c :
         {Case{-50, DifficultyType::Easy, {1}}, Case{-150, DifficultyType::Medium, {1, 2}},
          Case{-250, DifficultyType::Hard, {1, 2, 3}}}) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.difficulty)));
        engine::Loop::Reset();
        Build(4, world);
        Step();
        UIController::Instance()->PushUI(UIController::UIType::Game);
        WorldController* w = WorldController::Instance();
        w->StartGame();
        Step();
        w->InputStartGame();
        PlayerController::Instance()->transform()->set_position({0, c.depth, 0});
        Step();
        // Stops here if the world is not at the difficulty meant, since the room's result would
        // then say nothing.
        ASSERT_EQ(w->CurrentDifficulty(), c.difficulty);
        // Scripted only now, so that no roll in the frames above can take the value.
        ScriptMirror(false);
        room->Setup(RoomType::ThreeShelves);
        EXPECT_EQ(PlacedHeights(room), c.placed);
    }
}

// A chance of 0 is not placed, and 1 and 1.5 are, all three without a roll. Only 0.5 is rolled,
// and a roll equal to the chance passes: 0.5 places the coin at height 3 and 0.51 leaves it out.
TEST_F(RoomTest, SpawnChanceRollsOnlyBetweenZeroAndOne) {
    struct Case {
        float roll;
        std::vector<float> placed; // chances 0, 1, 0.5 and 1.5 at heights 1 to 4
    };
    Build();
    for (const Case& c : {Case{0.5f, {2, 3, 4}}, Case{0.51f, {2, 4}}}) {
        SCOPED_TRACE(c.roll);
        const uint64_t before = engine::Random::rollCount();
        engine::Random::Script({0.51f, c.roll});
        room->Setup(RoomType::FourLedges);
        EXPECT_EQ(PlacedHeights(room), c.placed);
        EXPECT_EQ(engine::Random::rollCount() - before, 2u) << "the mirror roll and one chance";
    }
}

// On a spikes level the bat costs one more roll, while the coin is untouched: a roll of 0.4 leaves
// only the coin at height 2, and 0.41 keeps the bat at height 1 too. A Simple level takes no such
// roll, so only the mirror roll is counted.
TEST_F(RoomTest, ASpikesLevelLeavesOutTheBatsItRollsAtOrBelowPointFour) {
    struct Case {
        LevelType level;
        std::vector<float> rolls; // after the mirror roll
        std::vector<float> placed;
    };
    Build();
    for (const Case& c :
         {Case{LevelType::Spikes, {0.4f}, {2}}, Case{LevelType::Spikes, {0.41f}, {1, 2}},
          Case{LevelType::Simple, {}, {1, 2}}}) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.level)));
        UseLevel(c.level);
        const uint64_t before = engine::Random::rollCount();
        ScriptMirror(false);
        for (float r : c.rolls) {
            engine::Random::Script({r});
        }
        room->Setup(RoomType::MiddleLedge);
        EXPECT_EQ(PlacedHeights(room), c.placed);
        EXPECT_EQ(engine::Random::rollCount() - before, 1 + c.rolls.size());
    }
}

TEST_F(RoomTest, SettingUpAsEmptyReturnsEverythingAndPlacesNothing) {
    Build();
    room->Setup(RoomType::Donut);
    std::vector<engine::GameObject*> placed = Placed(room);
    ASSERT_EQ(placed.size(), 4u);
    placed[2]->SetActive(false); // the coin was picked up
    placed[3]->SetActive(false); // the bat was killed
    // Taken after the first Setup, so the difference shows that an empty room does not even roll
    // for the mirror.
    const uint64_t before = engine::Random::rollCount();
    // Coin and bat are inactive but still children of the room, and must go back just like the two
    // active platforms.
    room->Setup(RoomType::Empty);
    EXPECT_TRUE(Placed(room).empty());
    EXPECT_EQ(room->CurrentRoomType(), RoomType::Empty);
    EXPECT_EQ(engine::Random::rollCount(), before);
    for (PoolType type : {PoolType::PlatformLedge, PoolType::PlatformFloating, PoolType::GameCoin,
                          PoolType::EnemyBat}) {
        EXPECT_TRUE(AllIdle(type)) << engine::EnumToName(type);
    }
}

TEST_F(RoomTest, ClearGivesBackTheDeadBatsAndTakenCoinsThePoolsSkipped) {
    Build();
    room->Setup(RoomType::Donut);
    std::vector<engine::GameObject*> placed = Placed(room);
    placed[2]->SetActive(false);
    placed[3]->SetActive(false);
    pools->ReturnAllPooledObjects(); // takes back active objects only
    // The two left are the inactive coin and bat; without this check Clear might have had nothing
    // to do.
    ASSERT_EQ(Placed(room).size(), 2u);
    room->Clear();
    EXPECT_TRUE(Placed(room).empty());
    EXPECT_TRUE(AllIdle(PoolType::GameCoin));
    EXPECT_TRUE(AllIdle(PoolType::EnemyBat));
}

TEST_F(RoomTest, ABatBackInItsPoolStaysWithTheRoomThatTookItNext) {
    // With a single bat in the pool, the second room should get the very object the first one gave
    // up.
    Build(1);
    room->Setup(RoomType::MiddleLedge);
    engine::GameObject* bat = Placed(room)[0];
    pools->ReturnPooledObject(PoolType::EnemyBat, bat); // it bumped into the character
    otherRoom->Setup(RoomType::MiddleLedge);
    ASSERT_EQ(Placed(otherRoom)[0], bat);
    // The first room placed this bat too, but is no longer its parent. Emptying it must not pull
    // the bat out of the other room or switch it off.
    room->Setup(RoomType::Empty);
    EXPECT_EQ(bat->transform()->parent(), otherRoom->transform());
    EXPECT_TRUE(bat->activeSelf());
}

TEST_F(RoomTest, PlacedBatsTakeTheirKindSpriteAndTheLevelsHealth) {
    struct Case {
        LevelType level;
        float randomRoll; // the Random bat's draw
        Enemy::EnemyType randomBecomes;
        int health;
    };
    Build();
    const SpriteAsset& sprites = AssetController::Instance()->SpriteAsset();
    // UnitForIndex(i, 2) is a roll that picks entry i of two, so 0 turns the Random bat into a
    // Chaser and 1 into a Shooter. Each case also carries a level: bats get one health on Simple
    // and two on Reinforced.
    for (const Case& c :
         {Case{LevelType::Simple, engine::Random::UnitForIndex(0, 2), Enemy::EnemyType::Chaser, 1},
          Case{LevelType::Reinforced, engine::Random::UnitForIndex(1, 2), Enemy::EnemyType::Shooter,
               2}}) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.level)));
        UseLevel(c.level);
        // Mirror roll first, then the Random bat's draw; the Chaser and the Shooter have fixed
        // kinds and take no roll.
        engine::Random::Script({0.51f, c.randomRoll});
        room->Setup(RoomType::Hourglass);
        std::vector<engine::GameObject*> placed = Placed(room);
        ASSERT_EQ(placed.size(), 3u);
        const Enemy::EnemyType kinds[] = {Enemy::EnemyType::Chaser, Enemy::EnemyType::Shooter,
                                          c.randomBecomes};
        for (size_t i = 0; i < placed.size(); ++i) {
            const Enemy* bat = placed[i]->GetComponent<Enemy>();
            EXPECT_EQ(bat->CurrentEnemyType(), kinds[i]);
            EXPECT_EQ(bat->CurrentHealth(), c.health);
            EXPECT_EQ(placed[i]->GetComponent<engine::SpriteRenderer>()->sprite(),
                      kinds[i] == Enemy::EnemyType::Chaser ? sprites.MeleeEnemySprite
                                                           : sprites.RangedEnemySprite);
        }
    }
}

TEST_F(RoomTest, RandomByDifficultyLaysOutALayoutDrawnFromTheLevel) {
    Build();
    UseLevel(LevelType::Tutorial); // MostlyEmpty, TwoShelves, MiddleLedge, Donut
    // Index 2 of 3 lands on Donut, the fourth name listed, so the draw runs over three of the
    // level's four layouts.
    engine::Random::Script({engine::Random::UnitForIndex(2, 3)});
    room->Setup(RoomType::RandomByDifficulty);
    EXPECT_EQ(room->CurrentRoomType(), RoomType::Donut);
    EXPECT_EQ(Placed(room).size(), 4u);
}

// The shipped shaft: its templates show the shape each value names, and its pools hold the
// busiest layout in every room of the ring at once.
class ShippedShaftTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Json scene = {
            {"objects",
             {{{"name", "SaveGameController"}, {"components", {{{"type", "SaveGameController"}}}}},
              {{"name", "AssetController"}, {"components", {{{"type", "AssetController"}}}}},
              {{"name", "LevelController"}, {"components", {{{"type", "LevelController"}}}}},
              {{"include", "Shaft"}}}}};
        // The include is looked up among the parts copied beside this file, so the folder keeps
        // the shipped shape: scene/Game.json next to scene/parts.
        const std::string file = _saveDir / "scene" / "Game.json";
        fs::create_directories(_saveDir / "scene");
        fs::copy(ShippedData + "/scene/parts", _saveDir / "scene" / "parts",
                 fs::copy_options::recursive);
        std::ofstream(file) << scene.dump();
        engine::SceneFile::Build(engine::SceneFile::Load(file), file);
        pools = PoolController::Instance();
        engine::GameObject* shaft = engine::ObjectStore::Find("Shaft");
        // A missing shaft becomes a null ring, so the check below fails instead of the test
        // crashing; a fatal failure in SetUp also keeps the test body from running.
        engine::Transform* ring = shaft != nullptr ? shaft->transform()->Find("Rooms") : nullptr;
        ASSERT_NE(ring, nullptr);
        for (engine::Transform* t : ring->children()) {
            rooms.push_back(t->gameObject()->GetComponent<Room>());
        }
    }
    PoolController* pools = nullptr;
    std::vector<Room*> rooms;
};

TEST_F(ShippedShaftTest, EveryLayoutShowsTheShapesItNames) {
    ASSERT_NE(pools, nullptr);
    const RoomAsset& table = AssetController::Instance()->RoomAsset();
    for (const auto& [type, details] : table.RoomLayoutDictionary) {
        SCOPED_TRACE(std::string(engine::EnumToName(type)));
        engine::Random::Script({1.0f}); // as listed
        // Three values a detail leave room for more than the chance roll, such as a platform's
        // spikes or a bat's kind. Zeros may put spikes on, but the Floor tag below keeps the
        // strips out of the comparison.
        for (size_t i = 0; i < details.size() * 3; ++i) {
            engine::Random::Script({0.0f}); // every chance passes
        }
        rooms[0]->Setup(type);
        // Unused zeros must go, or the next layout's mirror roll would take one and flip the room.
        engine::Random::ClearScript();
        std::vector<std::string> named, shown;
        for (const RoomAsset::RoomDetail& d : details) {
            // No game is running, so the room is laid out at Easy and details above that are not
            // placed.
            if (d.MinimumDifficultyType != DifficultyType::Easy) {
                continue;
            }
            if (d.PoolType == PoolType::PlatformLedge) {
                named.emplace_back(engine::EnumToName(d.LedgePlatformType));
            } else if (d.PoolType == PoolType::PlatformFloating) {
                named.emplace_back(engine::EnumToName(d.FloatingPlatformType));
            }
        }
        for (engine::Transform* placed : rooms[0]->transform()->children()) {
            if (placed->gameObject()->GetComponent<RoomPlatform>() == nullptr) {
                continue;
            }
            for (engine::Transform* part : placed->children()) {
                // The Floor tag picks the shapes and passes over the spike strips, which may be
                // shown as well.
                if (part->gameObject()->activeSelf() && part->gameObject()->CompareTag("Floor")) {
                    shown.push_back(part->gameObject()->name());
                }
            }
        }
        // Both lists are in placement order, so this checks that each platform shows exactly one
        // shape and that it is the one named.
        EXPECT_EQ(shown, named);
    }
}

TEST_F(ShippedShaftTest, PoolsHoldTheBusiestLayoutInEveryRoomOfTheRing) {
    ASSERT_NE(pools, nullptr);
    EXPECT_GE(rooms.size(), 5u);
    std::map<PoolType, size_t> busiest;
    for (const auto& [type, details] :
         AssetController::Instance()->RoomAsset().RoomLayoutDictionary) {
        std::map<PoolType, size_t> count;
        // Counted without regard to chance or difficulty, so this is the most a layout can take
        // from a pool.
        for (const RoomAsset::RoomDetail& d : details) {
            ++count[d.PoolType];
        }
        for (const auto& [kind, n] : count) {
            busiest[kind] = std::max(busiest[kind], n);
        }
    }
    for (const auto& [kind, n] : busiest) {
        SCOPED_TRACE(std::string(engine::EnumToName(kind)));
        const PoolData* pool = pools->FindPoolData(kind);
        ASSERT_NE(pool, nullptr);
        // With five rooms and at most three ledges in any layout, for example, the ledge pool
        // needs an Amount of 15 or more.
        EXPECT_GE(static_cast<size_t>(pool->Amount), n * rooms.size());
    }
}
