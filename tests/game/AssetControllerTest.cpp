// The data tables: the shipped ones load, broken ones stop loading with one message naming the
// file and the key, absent fields take the record defaults, and one controller holds them.
#include "game/core/AssetController.h"

#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The tests exercise the table loader on a data folder on disk, either the shipped one or a copy
// made under the fixture's save folder and then damaged. Edits are built as functions that take a
// path, so a broken table can be described in a list first and applied once its copy exists.
// LoadTables hands back either tables or an error text, while CheckTable does its checks on text
// alone. The last two tests go through the component instead, where the outcome shows in the
// scene, the log and the quit request.
const std::string ShippedData = std::string(DEEPSHOT_SOURCE_DIR) + "/data";

class AssetControllerTest : public EngineFixture {
protected:
    // A copy of the shipped tables (and the shipped sprites and sounds) in a fresh folder; returns
    // the data folder holding it.
    std::string CopyOfShippedTables(const std::string& name) {
        // The name must be new within a test: both the copy and the links fail if their target is
        // already there.
        fs::path data = _saveDir / name;
        // The folder has to exist first, because the recursive copy creates "tables" itself but
        // not the folders above it.
        fs::create_directories(data);
        // The tables are real copies since the edits write to them, and the shipped files must
        // stay as they are.
        fs::copy(ShippedData + "/tables", data / "tables", fs::copy_options::recursive);
        // Sprites and sounds are only linked: no edit here writes to them, but the tables name
        // them, so the loader must find them beside the tables.
        fs::create_directory_symlink(ShippedData + "/sprites", data / "sprites");
        fs::create_directory_symlink(ShippedData + "/audio", data / "audio");
        return data.string();
    }
    static Json ReadJson(const fs::path& path) {
        std::ifstream in(path);
        return Json::parse(in);
    }
    static void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }
};

// An edit of one table file, given as a change of its JSON.
std::function<void(const fs::path&)> Edit(std::function<void(Json&)> change) {
    // The change is captured by value, so the returned function can be kept in a case list and run
    // later. The parsed document keeps its key order, so keys the change doesn't touch are written
    // back in their old places.
    return [change](const fs::path& path) {
        std::ifstream in(path);
        Json j = Json::parse(in);
        // The same file is opened for writing below, which empties it, so reading has to be
        // finished by here.
        in.close();
        // Assigning through operator[] adds a key that isn't there yet, which is how the cases
        // plant misspelt fields.
        change(j);
        std::ofstream(path) << j.dump(2);
    };
}

// An edit of one table file's text: the first `from` becomes `to`.
std::function<void(const fs::path&)> Replace(const std::string& from, const std::string& to) {
    // This works on raw text because some broken input can't go through Edit: a number such as
    // 1e999 doesn't fit a double, so the JSON parser would refuse it before it could be written
    // out.
    return [from, to](const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string edited = text.str();
        // A text that isn't found fails the test instead of leaving the table quietly unbroken.
        // The assertion leaves only this function, so the caller still goes on to load the
        // unchanged file.
        ASSERT_NE(edited.find(from), std::string::npos) << from;
        edited.replace(edited.find(from), from.size(), to);
        std::ofstream(path) << edited;
    };
}

// CheckTable wants a table's text rather than its path. A file that can't be opened gives an empty
// string here.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(AssetControllerTest, ShippedTablesLoadWithEveryKeyTheGameAsksFor) {
    AssetController::LoadResult result = AssetController::LoadTables(ShippedData);
    // Fatal, because the tables are dereferenced below; the loader's own message is printed as the
    // reason.
    ASSERT_TRUE(result.tables) << result.error;
    EXPECT_EQ(result.error, "");
    const AssetTables& t = *result.tables;
    // Walking the enumeration's name list means that an entry added to it is checked without
    // touching this test.
    for (const auto& [type, name] : engine::EnumNames<AudioController::SoundEffectType>::entries) {
        const SoundEffectData* effect = t.AudioAsset.FindSoundEffect(type);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(effect->AudioClip) << name;
    }
    for (const auto& [type, name] :
         engine::EnumNames<AudioController::BackgroundMusicType>::entries) {
        EXPECT_TRUE(t.AudioAsset.FindBackgroundMusic(type)) << name;
    }
    // ShopItem1 is the gun that the loader insists on; a table without it is one of the error
    // cases below.
    const ShopItemData* firstGun = t.ShopItemAsset.Find(UIShop::ShopItemType::ShopItem1);
    ASSERT_NE(firstGun, nullptr);
    EXPECT_TRUE(firstGun->Sprite);
    const SpriteAsset& s = t.SpriteAsset;
    for (const engine::Sprite& sprite :
         {s.HeartFilled, s.HeartEmpty, s.PurchaseSprite, s.EquipSprite, s.EquippedSprite,
          s.MeleeEnemySprite, s.RangedEnemySprite}) {
        EXPECT_TRUE(sprite);
    }
    // The lookup gives a pointer that is null for a room type without layouts, so it is checked
    // before the list behind it is read.
    ASSERT_NE(t.RoomAsset.Find(Room::RoomType::MostlyEmpty), nullptr);
    EXPECT_FALSE(t.RoomAsset.Find(Room::RoomType::MostlyEmpty)->empty());
}

TEST_F(AssetControllerTest, DataErrorStopsLoadingWithOneMessageNamingTheFileAndTheKey) {
    // A row holds a label for failure messages, the file's name inside "tables", the damage to do,
    // and the key path that the error must name.
    struct Case {
        const char* what;
        std::string file;
        std::function<void(const fs::path&)> edit;
        std::string key;
    };
    // Key paths join object keys with dots and give list positions in brackets, counted from zero,
    // as in "RoomLayoutDictionary.TwoShelves[0].PoolType". "(file)" takes the key's place when the
    // file itself is the trouble. Each row does one piece of damage, so the single message can
    // only be about that.
    const std::vector<Case> cases = {
        {"unknown table field", "levels.json",
         Edit([](Json& j) { j["LevelDictionry"] = Json::object(); }), "LevelDictionry"},
        {"unknown record field", "guns.json",
         Edit([](Json& j) { j["ShopItemDictionary"]["ShopItem1"]["ClipSise"] = 4; }),
         "ShopItemDictionary.ShopItem1.ClipSise"},
        {"unknown enumeration key", "missions.json",
         Edit([](Json& j) { j["MissionDictionary"]["Mission51"] = Json::object(); }),
         "MissionDictionary.Mission51"},
        {"unknown enumeration value", "levels.json", Edit([](Json& j) {
             // The second entry is the one changed, so the message must end in [1] and not just
             // name the list.
             j["LevelDictionary"]["Simple"]["AssociatedRoomTypeList"][1] = "TwoShelvs";
         }),
         "LevelDictionary.Simple.AssociatedRoomTypeList[1]"},
        {"enumeration number out of range", "rooms.json",
         Edit([](Json& j) { j["RoomLayoutDictionary"]["TwoShelves"][0]["PoolType"] = 42; }),
         "RoomLayoutDictionary.TwoShelves[0].PoolType"},
        {"missing mission", "missions.json",
         Edit([](Json& j) { j["MissionDictionary"].erase("Mission7"); }),
         "MissionDictionary.Mission7"},
        {"missing level type", "levels.json",
         Edit([](Json& j) { j["LevelDictionary"].erase("Vertical"); }), "LevelDictionary.Vertical"},
        {"missing music track", "audio.json",
         Edit([](Json& j) { j["BackgroundMusicDictionary"].erase("BackgroundMusic2"); }),
         "BackgroundMusicDictionary.BackgroundMusic2"},
        {"music track without a clip", "audio.json",
         Edit([](Json& j) { j["BackgroundMusicDictionary"]["BackgroundMusic1"] = nullptr; }),
         "BackgroundMusicDictionary.BackgroundMusic1"},
        {"sound effect naming a sound without a definition", "audio.json",
         Edit([](Json& j) { j["SoundEffectDictionary"]["Shoot"]["AudioClip"] = "Pew"; }),
         "SoundEffectDictionary.Shoot.AudioClip"},
        {"missing sound effect", "audio.json",
         Edit([](Json& j) { j["SoundEffectDictionary"].erase("Reload"); }),
         "SoundEffectDictionary.Reload"},
        {"missing attribute", "attributes.json",
         Edit([](Json& j) { j["AttributeDictionary"].erase("ComplexAttribute"); }),
         "AttributeDictionary.ComplexAttribute"},
        {"missing first gun", "guns.json",
         Edit([](Json& j) { j["ShopItemDictionary"].erase("ShopItem1"); }),
         "ShopItemDictionary.ShopItem1"},
        {"missing MostlyEmpty layout", "rooms.json",
         Edit([](Json& j) { j["RoomLayoutDictionary"].erase("MostlyEmpty"); }),
         "RoomLayoutDictionary.MostlyEmpty"},
        {"listed room without a layout", "rooms.json",
         Edit([](Json& j) { j["RoomLayoutDictionary"].erase("Whirl"); }),
         "RoomLayoutDictionary.Whirl"},
        {"text for a number", "guns.json",
         Edit([](Json& j) { j["ShopItemDictionary"]["ShopItem1"]["Price"] = "cheap"; }),
         "ShopItemDictionary.ShopItem1.Price"},
        {"fraction for a whole number", "guns.json",
         Edit([](Json& j) { j["ShopItemDictionary"]["ShopItem1"]["ClipSize"] = 2.5; }),
         "ShopItemDictionary.ShopItem1.ClipSize"},
        {"gun without shots", "guns.json",
         Edit([](Json& j) { j["ShopItemDictionary"]["ShopItem1"]["ClipSize"] = 0; }),
         "ShopItemDictionary.ShopItem1.ClipSize"},
        {"number for a name word", "levels.json",
         Edit([](Json& j) { j["LevelDictionary"]["Simple"]["NamePartOne"] = Json::array({3}); }),
         "LevelDictionary.Simple.NamePartOne[0]"},
        {"level with a single room", "levels.json", Edit([](Json& j) {
             // The room name is valid here and only the list's length is wrong, so the error names
             // the list without an index.
             j["LevelDictionary"]["Tutorial"]["AssociatedRoomTypeList"] =
                 Json::array({"MostlyEmpty"});
         }),
         "LevelDictionary.Tutorial.AssociatedRoomTypeList"},
        {"two-part names with nothing to draw", "levels.json",
         Edit([](Json& j) { j["LevelDictionary"]["Simple"]["NamePartTwo"] = Json::array(); }),
         "LevelDictionary.Simple.NamePartTwo"},
        {"floating platform with a ledge shape", "rooms.json", Edit([](Json& j) {
             j["RoomLayoutDictionary"]["MostlyEmpty"][1]["FloatingPlatformType"] = "Anchored_2x1";
         }),
         "RoomLayoutDictionary.MostlyEmpty[1].FloatingPlatformType"},
        {"sprite that does not exist", "sprites.json",
         Edit([](Json& j) { j["HeartFilled"] = "NoSuchSprite"; }), "HeartFilled"},
        {"invalid JSON", "attributes.json",
         [](const fs::path& path) { WriteText(path, "{\"AttributeDictionary\": "); },
         "AttributeDictionary"},
        {"number too large for a double", "guns.json", Replace("\"Price\": 0", "\"Price\": 1e999"),
         "ShopItemDictionary.ShopItem1.Price"},
        {"number too large for a float", "guns.json",
         Edit([](Json& j) { j["ShopItemDictionary"]["ShopItem1"]["KnockbackPerShot"] = 1e300; }),
         "ShopItemDictionary.ShopItem1.KnockbackPerShot"},
        {"missing file", "sprites.json", [](const fs::path& path) { fs::remove(path); }, "(file)"},
    };
    // The counter gives every case its own folder (case0, case1 and so on), so no damage carries
    // over to the next one.
    int n = 0;
    for (const Case& c : cases) {
        std::string data = CopyOfShippedTables("case" + std::to_string(n++));
        // Built with the same separators that the loader's message uses, since the check below
        // compares the path as text.
        std::string file = data + "/tables/" + c.file;
        c.edit(file);
        AssetController::LoadResult result = AssetController::LoadTables(data);
        // Not fatal, so one case that loads by mistake doesn't hide the results of the rest.
        EXPECT_FALSE(result.tables) << c.what;
        // rfind with position 0 matches only at the very start, so this is a "begins with" check.
        // For the first case the message must start with the path ending in
        // case0/tables/levels.json, then ": LevelDictionry: "; the wording after that is left
        // free.
        EXPECT_EQ(result.error.rfind(file + ": " + c.key + ": ", 0), 0u)
            << c.what << ": " << result.error;
    }
}

TEST_F(AssetControllerTest, OneTableIsCheckedFromItsTextWithoutThrowing) {
    for (const char* name : {"levels.json", "rooms.json", "guns.json", "missions.json",
                             "audio.json", "sprites.json", "attributes.json"}) {
        // An empty string is the answer for a table without errors. The bare file name is passed,
        // and the messages below start with that name rather than with a path.
        EXPECT_EQ(AssetController::CheckTable(name, ReadText(ShippedData + "/tables/" + name)), "")
            << name;
    }
    // 1e999 is beyond the largest double, about 1.8e308, so parsing itself fails. The message
    // still has to give the full key path of the number it stopped at.
    EXPECT_EQ(AssetController::CheckTable("guns.json", R"({"ShopItemDictionary": {"ShopItem1":
        {"Price": 1e999}}})"),
              "guns.json: ShopItemDictionary.ShopItem1.Price: invalid JSON: number overflow "
              "parsing '1e999'");
    // Every mission is absent here, yet only the first one is reported.
    EXPECT_EQ(AssetController::CheckTable("missions.json", "{}"),
              "missions.json: MissionDictionary.Mission1: missing: the game needs an entry for "
              "every key");
    // The name decides which rules apply, so an unknown name is an error even though its text is
    // valid JSON.
    EXPECT_EQ(AssetController::CheckTable("notes.json", "{}"),
              "notes.json: (file): not one of the game's tables");
}

TEST_F(AssetControllerTest, AbsentFieldsTakeTheRecordDefaults) {
    std::string data = CopyOfShippedTables("defaults");
    Edit([](Json& j) {
        // An empty record is allowed where a missing one is not: the entry exists, and all its
        // fields come from the defaults.
        j["ShopItemDictionary"]["ShopItem1"] = Json::object();
        // Only some fields are given, so the checks on this gun show that given values and
        // defaults mix within one record.
        j["ShopItemDictionary"]["ShopItem2"] = {
            {"Title", "Burst"},          {"ClipSize", 6},           {"BurstSize", 3},
            {"TimeBetweenBursts", 0.25}, {"GunReloadType", "Clip"}, {"DamagePerBullet", 2}};
    })(data + "/tables/guns.json");
    Edit([](Json& j) {
        // An effect may leave out its clip, unlike one that names an unknown sound, which is
        // refused above.
        j["SoundEffectDictionary"]["Shoot"] = Json::object();
        j["SoundEffectDictionary"]["Hurt"] = {{"AudioClip", "Die"}, {"PitchRange", {0.9, 1.1}}};
    })(data + "/tables/audio.json");
    AssetController::LoadResult result = AssetController::LoadTables(data);
    ASSERT_TRUE(result.tables) << result.error;

    // This refers into the loaded tables, so the result has to stay alive for the rest of the
    // test.
    const ShopItemData& gun = *result.tables->ShopItemAsset.Find(UIShop::ShopItemType::ShopItem1);
    EXPECT_EQ(gun.Title, "");
    EXPECT_FALSE(gun.Sprite);
    EXPECT_EQ(gun.ConceptDescription, "");
    EXPECT_EQ(gun.Price, 0);
    // The default clip size has to be above zero, since a gun with a ClipSize of 0 is refused on
    // loading.
    EXPECT_EQ(gun.ClipSize, 4);
    EXPECT_FLOAT_EQ(gun.KnockbackPerShot, 3.0f);
    EXPECT_FLOAT_EQ(gun.TimeBetweenShots, 1.0f);
    EXPECT_EQ(gun.BurstSize, 0);
    EXPECT_FLOAT_EQ(gun.TimeBetweenBursts, 0.0f);
    EXPECT_FLOAT_EQ(gun.ReloadTime, 2.0f);
    EXPECT_EQ(gun.GunReloadType, ShopItemData::ReloadType::Single);
    EXPECT_FLOAT_EQ(gun.DamagePerBullet, 1.0f);

    const ShopItemData& burst = *result.tables->ShopItemAsset.Find(UIShop::ShopItemType::ShopItem2);
    EXPECT_EQ(burst.Title, "Burst");
    EXPECT_EQ(burst.ClipSize, 6);
    EXPECT_EQ(burst.BurstSize, 3);
    EXPECT_FLOAT_EQ(burst.TimeBetweenBursts, 0.25f);
    EXPECT_EQ(burst.GunReloadType, ShopItemData::ReloadType::Clip);
    EXPECT_FLOAT_EQ(burst.DamagePerBullet, 2.0f);
    // ReloadTime wasn't given for this gun, so the default stands beside the edited values.
    EXPECT_FLOAT_EQ(burst.ReloadTime, 2.0f);

    const AudioAsset& audio = result.tables->AudioAsset;
    const SoundEffectData& shoot = *audio.FindSoundEffect(AudioController::SoundEffectType::Shoot);
    EXPECT_FALSE(shoot.AudioClip);
    EXPECT_FLOAT_EQ(shoot.Volume, 1.0f);
    EXPECT_EQ(shoot.PitchRange, engine::Vector2(1.0f, 1.0f));
    const SoundEffectData& hurt = *audio.FindSoundEffect(AudioController::SoundEffectType::Hurt);
    ASSERT_TRUE(hurt.AudioClip);
    // The clip is looked up by the name in the field, not by the effect's own key: Hurt plays the
    // sound called Die.
    EXPECT_EQ(hurt.AudioClip->name, "Die");
    EXPECT_FLOAT_EQ(hurt.Volume, 1.0f);
    EXPECT_EQ(hurt.PitchRange, engine::Vector2(0.9f, 1.1f));
}

TEST_F(AssetControllerTest, SecondControllerInALaterSceneDestroysItselfAndKeepsTheFirstTables) {
    for (const char* scene : {"First", "Later"}) {
        // Both builders make a controller, so loading the second scene brings in a rival to the
        // one that lived through the load.
        engine::SceneManager::RegisterBuilder(scene, [] {
            engine::GameObject::Create("AssetController")->AddComponent<AssetController>();
        });
    }
    ASSERT_TRUE(engine::SceneManager::LoadScene("First"));
    AssetController* first = AssetController::Instance();
    ASSERT_NE(first, nullptr);
    // The address is kept, not a copy, so the check after the second load can tell the same table
    // from an equal one loaded anew.
    const LevelAsset* levels = &first->LevelAsset();
    ASSERT_NE(levels->Find(Level::LevelType::Simple), nullptr);

    ASSERT_TRUE(engine::SceneManager::LoadScene("Later"));
    // A frame runs before the counting, so that the second controller's removal has taken effect.
    Step(1);
    EXPECT_EQ(AssetController::Instance(), first);
    EXPECT_EQ(&AssetController::Instance()->LevelAsset(), levels);
    int controllers = 0;
    // Looking at roots is enough, because both builders create the controller's object without a
    // parent.
    for (engine::Transform* root : engine::ObjectStore::Roots()) {
        controllers += root->gameObject()->GetComponent<AssetController>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(controllers, 1);
}

TEST_F(AssetControllerTest, BrokenTablesInTheSceneReportOneErrorAndAskToQuit) {
    std::string data = CopyOfShippedTables("broken");
    Edit([](Json& j) { j["MissionDictionary"].erase("Mission50"); })(data +
                                                                     "/tables/missions.json");
    // The path must be set before the component is added, because the controller loads its tables
    // while being added.
    engine::Application::SetDataPath(data);
    std::vector<std::string> errors;
    // The listener writes into a local list by reference, so it is removed again right after the
    // load. Messages of other kinds are let through without being counted.
    int listener = engine::Application::AddLogListener(
        [&errors](const std::string& message, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.push_back(message);
            }
        });
    AssetController* assets =
        engine::GameObject::Create("AssetController")->AddComponent<AssetController>();
    engine::Application::RemoveLogListener(listener);
    // Fatal, since the first entry is read next. Exactly one error is allowed, however much of the
    // game depends on the tables.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(data + "/tables/missions.json: MissionDictionary.Mission50: ", 0), 0u)
        << errors[0];
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 1) << "a data error is a failure";
    // Mission1 was intact in the file, yet it isn't there: a table set with one error is not taken
    // over in part. The lookup itself still works and answers null.
    EXPECT_EQ(assets->MissionAsset().Find(MissionController::MissionType::Mission1), nullptr);
}
