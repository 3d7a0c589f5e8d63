// Level generation: the type by level number, the hints, the names from the level table's
// words, the short list in the save record and back, layout draws, and the shipped table.
#include "game/level/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SavedFile.h"
#include "game/core/AssetController.h"
#include "game/save/SaveGameController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using RoomType = Room::RoomType;
using LevelType = Level::LevelType;

const std::string ShippedData = std::string(DEEPSHOT_SOURCE_DIR) + "/data";

// Builds one entry of the level table in the shape the table file uses. Room types and the name
// type go in as enum names, not numbers, so a misspelt one is a bad table and not another room.
Json LevelRecord(std::vector<std::string> rooms, const char* nameType,
                 std::vector<std::string> partOne, std::vector<std::string> partTwo,
                 std::vector<std::string> custom) {
    return Json{{"AssociatedRoomTypeList", rooms},
                {"UseCustomName", nameType},
                {"NamePartOne", partOne},
                {"NamePartTwo", partTwo},
                {"CustomName", custom}};
}

// One naming case in each type's slot; the tutorial's list is the [A, B, C] of the round trip.
Json TestLevels() {
    // The tutorial's list below has a third room so that, with the first entry skipped, a layout
    // draw still has two rooms to choose between.
    const std::vector<std::string> rooms = {"MostlyEmpty", "TwoShelves"};
    // The word counts are chosen for the naming odds. Spikes has three first words and one custom
    // name, which gives a custom chance of 1 / (3 + 1) = 0.25, while Vertical has no first words,
    // which gives 1 / (0 + 1) = 1.
    return Json{
        {"Simple", LevelRecord(rooms, "NoCustom", {"Hollow"}, {"Depths"}, {})},
        {"Reinforced", LevelRecord(rooms, "OnlyCustom", {}, {}, {"Bat Cathedral"})},
        {"Spikes", LevelRecord(rooms, "IncludesCustom", {"Jagged", "Thorned", "Barbed"}, {"Maw"},
                               {"Needle Garden"})},
        {"Vertical", LevelRecord(rooms, "IncludesCustom", {}, {}, {"Endless Drop"})},
        {"Tutorial",
         LevelRecord({"MostlyEmpty", "TwoShelves", "Whirl"}, "NoCustom", {"First"}, {"Steps"}, {})},
    };
}

class LevelControllerTest : public EngineFixture {
protected:
    // The game scene's controllers, in its order, reading the tables of dataFolder.
    static LevelController* StartGame(const std::string& dataFolder = ShippedData) {
        // The path is set before any controller exists, so the tables are read from dataFolder.
        // LevelController comes last because it works with the save record and the tables that the
        // other two hold.
        engine::Application::SetDataPath(dataFolder);
        engine::GameObject::Create("SaveGameController")->AddComponent<SaveGameController>();
        engine::GameObject::Create("AssetController")->AddComponent<AssetController>();
        return engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    }
    // A data folder holding the shipped data with its level table replaced.
    std::string DataWithLevels(const Json& levelDictionary) const {
        // Call this once per save directory: fs::copy without an overwrite option throws when it
        // meets files that an earlier call copied.
        const fs::path data = _saveDir / "data";
        fs::create_directories(data);
        for (const char* folder : {"tables", "sprites", "audio"}) {
            fs::copy(fs::path(ShippedData) / folder, data / folder, fs::copy_options::recursive);
        }
        // Truncates the copied levels.json and writes the new one. The stream is a temporary, so
        // the file is closed at the end of this statement, before a controller can read it.
        std::ofstream(data / "tables" / "levels.json")
            << Json{{"LevelDictionary", levelDictionary}}.dump(2);
        return data.string();
    }
    // Hands out the live record by reference. Assigning to a field changes what the controllers
    // see but not the file.
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    static const Level& TableLevel(LevelType type) {
        // Dereferences the lookup directly, so the type must be in the loaded table. The reference
        // is to the table's own entry, which lets tests compare addresses.
        return *AssetController::Instance()->LevelAsset().Find(type);
    }
    // Reads the file anew on each call, so the result shows what has been saved so far and not
    // what the record holds in memory.
    Json SaveFile() const {
        std::ifstream in(SavedFile());
        return Json::parse(in);
    }
};

} // namespace

TEST_F(LevelControllerTest, LevelsOneToFourAreTutorialsAndLevelFiveCanBeAnyType) {
    LevelController* levels = StartGame();
    // No roll is scripted here: for these numbers the type has to follow from the level number
    // alone.
    for (int32_t number = 1; number <= 4; ++number) {
        Record().CurrentLevel = number;
        levels->GenerateLevel();
        EXPECT_EQ(levels->TheCurrentLevel().LevelType, LevelType::Tutorial) << number;
        EXPECT_EQ(levels->TheCurrentLevel().Hint, "Get Ready!") << number;
    }
    struct Case {
        LevelType type;
        const char* hint;
    };
    const std::vector<Case> cases = {{LevelType::Simple, "Get Ready!"},
                                     {LevelType::Reinforced, "Stronger Enemies"},
                                     {LevelType::Spikes, "More Spikes"},
                                     {LevelType::Vertical, "Verticality!"},
                                     {LevelType::Tutorial, "Get Ready!"}};
    Record().CurrentLevel = LevelController::FirstLevelOfAnyType;
    for (const Case& c : cases) {
        const int index = static_cast<int>(c.type);
        // The type's enum value doubles as its index among the five types, and UnitForIndex gives
        // a roll that lands on that index. Only this one roll is scripted, so the type must be the
        // first thing GenerateLevel draws; the name's rolls come after it.
        engine::Random::Script({engine::Random::UnitForIndex(index, 5)});
        levels->GenerateLevel();
        EXPECT_EQ(levels->TheCurrentLevel().LevelType, c.type) << index;
        EXPECT_EQ(levels->TheCurrentLevel().Hint, c.hint) << index;
        EXPECT_EQ(Record().LevelTypeAsInt, index);
    }
}

TEST_F(LevelControllerTest, NameComesFromTheWordsOrCustomNamesByTheLevelsNameType) {
    LevelController* levels = StartGame(DataWithLevels(TestLevels()));
    // The smallest float above 0.25. Together with 0.25 itself it pins the custom chance to an
    // inclusive comparison.
    const float justAboveAQuarter = std::nextafter(0.25f, 1.0f);
    struct Case {
        const char* what;
        LevelType type;
        std::vector<float> rolls; // every roll the name draws, in order
        const char* name;
    };
    // With IncludesCustom the first roll decides between custom and words, and the later rolls
    // pick the entries. For Spikes, 0.25 is within the chance and 0.5 then picks the only custom
    // name; just above it, index 1 of 3 gives "Thorned" and 0.5 the only second word, "Maw".
    // OnlyCustom and NoCustom have no deciding roll, so they list one and two rolls.
    const std::vector<Case> cases = {
        {"no custom: a word of each part", LevelType::Simple, {0.9f, 0.1f}, "Hollow Depths"},
        {"only custom", LevelType::Reinforced, {0.7f}, "Bat Cathedral"},
        {"1 custom of 3 words + 1: roll at 0.25 wins",
         LevelType::Spikes,
         {0.25f, 0.5f},
         "Needle Garden"},
        {"roll above 0.25 fails and still gives two words",
         LevelType::Spikes,
         {justAboveAQuarter, engine::Random::UnitForIndex(1, 3), 0.5f},
         "Thorned Maw"},
        {"no first words: even the top roll is custom",
         LevelType::Vertical,
         {1.0f, 0.5f},
         "Endless Drop"},
    };
    for (const Case& c : cases) {
        for (float roll : c.rolls) {
            // Each call queues one more roll behind the ones already waiting, so the name draws
            // them in the order listed.
            engine::Random::Script({roll});
        }
        levels->LoadSpecificLevel(c.type);
        // Nothing left over shows that the name used up the whole list, including the deciding
        // roll where there is one.
        EXPECT_EQ(engine::Random::scriptedRemaining(), 0u) << c.what;
        // Drops rolls that a failed case left behind, which would otherwise shift the draws of the
        // next case.
        engine::Random::ClearScript();
        EXPECT_EQ(levels->TheCurrentLevel().Name, c.name) << c.what;
        EXPECT_EQ(Record().LevelName, c.name) << c.what;
        EXPECT_EQ(Record().LevelTypeAsInt, static_cast<int32_t>(c.type)) << c.what;
    }
    // Writing the record is not saving it.
    EXPECT_EQ(SaveFile()["LevelTypeAsInt"], -1);
    EXPECT_EQ(SaveFile()["LevelName"], "");
}

TEST_F(LevelControllerTest,
       ShortListIsTheTablesListThenStoredInFiveSlotsAndLoadedBackAfterRestart) {
    // The folder is built once and used for both starts, since the copy cannot be repeated into
    // the same directory.
    const std::string data = DataWithLevels(TestLevels());
    LevelController* levels = StartGame(data);
    const std::vector<RoomType> abc = {RoomType::MostlyEmpty, RoomType::TwoShelves,
                                       RoomType::Whirl};
    // Kept to show further down that loading refills the same CurrentLevel object, so references
    // to it stay good across a load.
    const CurrentLevel* current = &levels->TheCurrentLevel();
    // Every draw skips the first entry: the lowest roll gives B, the highest C.
    auto expectDrawsFromBAndC = [&levels](const char* when) {
        // Two candidates split the roll range in half: 0.49 falls on index 0 of the remaining pair
        // and 0.51 on index 1. The top roll of 1.0 must stay on the last room and not run past the
        // list.
        const std::vector<std::pair<float, RoomType>> draws = {{0.0f, RoomType::TwoShelves},
                                                               {0.49f, RoomType::TwoShelves},
                                                               {0.51f, RoomType::Whirl},
                                                               {1.0f, RoomType::Whirl}};
        for (const auto& [roll, room] : draws) {
            engine::Random::Script({roll});
            EXPECT_EQ(levels->RandomRoomLayoutByCurrentLevel(), room) << when << " roll " << roll;
        }
    };

    levels->GenerateLevel();
    // Compares addresses, not contents: a newly generated level refers to the table's own list
    // instead of holding a copy.
    EXPECT_EQ(&levels->TheCurrentLevel().RoomTypeShortList(),
              &TableLevel(LevelType::Tutorial).AssociatedRoomTypeList);
    expectDrawsFromBAndC("new level");
    // GenerateLevel saves by itself, unlike LoadSpecificLevel, which only updates the record.
    const Json file = SaveFile();
    EXPECT_EQ(file["LevelTypeAsInt"], static_cast<int32_t>(LevelType::Tutorial));
    EXPECT_EQ(file["LevelName"], "First Steps");
    // The record has five fixed slots. Three rooms fill the first three, and -1 marks the two
    // unused ones.
    EXPECT_EQ(file["LevelAttributes"],
              Json::array({static_cast<int32_t>(RoomType::MostlyEmpty),
                           static_cast<int32_t>(RoomType::TwoShelves),
                           static_cast<int32_t>(RoomType::Whirl), -1, -1}));

    levels->LoadLevelFromSaveData();
    EXPECT_EQ(&levels->TheCurrentLevel(), current);
    // After a load the list is the one rebuilt from the record, so its address must differ from
    // the table's even though the contents match.
    EXPECT_NE(&levels->TheCurrentLevel().RoomTypeShortList(),
              &TableLevel(LevelType::Tutorial).AssociatedRoomTypeList);

    engine::Loop::Reset();
    // The lambda above captured this pointer by reference, so assigning it here makes the later
    // draws go to the new controller.
    levels = StartGame(data);
    levels->LoadLevelFromSaveData();
    const CurrentLevel& loaded = levels->TheCurrentLevel();
    // Three entries and not five: the -1 slots are dropped on the way back.
    EXPECT_EQ(loaded.RoomTypeShortList(), abc);
    EXPECT_EQ(loaded.LevelType, LevelType::Tutorial);
    EXPECT_EQ(loaded.Name, "First Steps");
    EXPECT_EQ(loaded.Hint, "Get Ready!");
    expectDrawsFromBAndC("loaded level");
}

TEST_F(LevelControllerTest, NoStoredLevelLeavesTheEmptyLevelWhichDrawsNoLayout) {
    LevelController* levels = StartGame();
    // -1 is what the record holds when no level is stored, and 5 is one past the last of the five
    // type indices. Both must count as no level.
    for (int32_t stored : {-1, 5}) {
        Record().LevelTypeAsInt = stored;
        levels->LoadLevelFromSaveData();
        EXPECT_TRUE(levels->TheCurrentLevel().RoomTypeShortList().empty()) << stored;
        EXPECT_EQ(levels->TheCurrentLevel().Name, "") << stored;
    }
    // Counted before the draw to show that an empty list returns RoomType::Empty without using up
    // a roll.
    const uint64_t rolls = engine::Random::rollCount();
    EXPECT_EQ(levels->RandomRoomLayoutByCurrentLevel(), RoomType::Empty);
    EXPECT_EQ(engine::Random::rollCount(), rolls);
}

TEST_F(LevelControllerTest, ShippedLevelTableLoadsAndNamesEveryLevelForTheWelcomeLine) {
    // Loaded once directly so that a bad table fails with the loader's own message. The tables
    // also serve as the reference for the descriptions at the end, so the test must stop here if
    // there are none.
    AssetController::LoadResult result = AssetController::LoadTables(ShippedData);
    ASSERT_TRUE(result.tables) << result.error;
    LevelController* levels = StartGame();
    for (const auto& [type, typeName] : engine::EnumNames<LevelType>::entries) {
        // The names come from unscripted rolls, so repeating the load samples many word
        // combinations of each type; it does not run through them all.
        for (int i = 0; i < 40; ++i) {
            levels->LoadSpecificLevel(type);
            const std::string& name = levels->TheCurrentLevel().Name;
            // Has to be an ASSERT, because back() on an empty string further down is undefined.
            ASSERT_FALSE(name.empty()) << typeName;
            // Shown after "welcome to the" and "You died in the".
            EXPECT_NE(name.rfind("The ", 0), 0u) << typeName << ": " << name;
            // The two parts are joined by a space, so an empty or padded word would show up as a
            // double space here or as a trailing space below.
            EXPECT_EQ(name.find("  "), std::string::npos) << typeName << ": " << name;
            EXPECT_NE(name.back(), ' ') << typeName << ": " << name;
        }
    }
    for (const auto& [attribute, attributeName] :
         engine::EnumNames<Attribute::AttributeType>::entries) {
        EXPECT_EQ(levels->DescriptionOfAttribute(attribute),
                  result.tables->AttributeAsset.Find(attribute)->Description)
            << attributeName;
    }
}
