// The save file through the controller: first start, the digest rule and its covered prefix,
// unusable files and values, other versions, failed writes, duplicates and the run report.
#include "game/save/SaveGameController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/RunReport.h"
#include "fixtures/EngineFixture.h"
#include "game/debug/Debug.h"
#include "game/debug/DebugFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

class SaveGameControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::ForgetDebugFileForTests();
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }

    static SaveGameController* Create() {
        return engine::GameObject::Create("SaveGame")->AddComponent<SaveGameController>();
    }
    // A new program start: nothing survives but the files.
    static SaveGameController* Restart() {
        engine::Loop::Reset();
        Debug::ForgetDebugFileForTests();
        return Create();
    }
    static void AddDebugFile() { engine::GameObject::Create("Debug")->AddComponent<DebugFile>(); }

    std::filesystem::path Path(const std::string& suffix = "") const {
        return _saveDir / (std::string(SaveGameController::FileName) + suffix);
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    Json File() const { return Json::parse(Read(Path())); }
    // Writes json as a file whose digest is right, as an honest save would.
    void WriteSigned(Json json) const {
        json["HashOfContents"] = "";
        json["HashOfContents"] = SaveGameController::HashOfText(json.dump(2));
        Write(Path(), json.dump(2));
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

} // namespace

TEST_F(SaveGameControllerTest, FirstStartWritesTheNewRecordWithVersionAndDigestLast) {
    SaveGameController* save = Create();
    ASSERT_TRUE(std::filesystem::exists(Path()));
    EXPECT_FALSE(save->Hacked());

    const std::string text = Read(Path());
    EXPECT_NE(text.find("{\n    \"Version\": \""), std::string::npos) << text;
    Json file = Json::parse(text);
    EXPECT_EQ(file["Version"], engine::Application::version());
    EXPECT_TRUE(
        std::regex_match(file["HashOfContents"].get<std::string>(), std::regex("[0-9a-f]{64}")));

    Json expected = SaveGameData().ToJson();
    expected["Version"] = file["Version"];
    expected["HashOfContents"] = file["HashOfContents"];
    EXPECT_EQ(file.dump(), expected.dump()); // same members, same order, same values
    EXPECT_EQ(file.begin().key(), "Version");
    EXPECT_EQ(std::prev(file.end()).key(), "HashOfContents");
    EXPECT_EQ(save->SaveGameData().ToJson(), file);
}

TEST_F(SaveGameControllerTest, SavedRecordReloadsWithItsValuesAndIsNotHacked) {
    SaveGameController* save = Create();
    SaveGameData& d = save->SaveGameData();
    d.Coin = 1234;
    d.LevelName = "Deep Well \"Ü\"";
    d.GameOverScoreList = {5, 3};
    d.SoundEffectsVolume = 0.3f;
    d.OwnShopItemArray[49] = true;
    d.UIRateGameNextShowTime = 638712345678901234;
    ASSERT_TRUE(save->SaveGame());
    const Json saved = d.ToJson();

    save = Restart();
    EXPECT_FALSE(save->Hacked());
    EXPECT_EQ(save->SaveGameData().ToJson(), saved);
}

// Saves build their text in place from the last save's; each must still be the plain dump.
TEST_F(SaveGameControllerTest, EverySaveWritesTheRecordAsItsFourSpaceDump) {
    SaveGameController* save = Create();
    const auto dump = [](const SaveGameData& d) {
        return d.ToJson().dump(4, ' ', false, Json::error_handler_t::replace);
    };
    const std::vector<std::function<void(SaveGameData&)>> edits = {
        [](SaveGameData& d) { d.GameOverScoreList = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}; },
        [](SaveGameData& d) { d.LevelName = "Broken \xff name, \"quoted\"\n"; },
        [](SaveGameData& d) { d.GameOverScoreList = {1}; },
        [](SaveGameData& d) { d.AlphaModifier = std::numeric_limits<float>::infinity(); },
        [](SaveGameData& d) { d.AlphaModifier = 0.25f; },
        [](SaveGameData& d) { d.LevelName.clear(); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i](save->SaveGameData());
        ASSERT_TRUE(save->SaveGame());
        EXPECT_EQ(Read(Path()), dump(save->SaveGameData())) << "edit " << i;
    }
    save = Restart();
    EXPECT_FALSE(save->Hacked());
    ASSERT_TRUE(save->SaveGame());
    EXPECT_EQ(Read(Path()), dump(save->SaveGameData()));
}

TEST_F(SaveGameControllerTest, EditBeforeTheLastNameSetsHackedAndLaterSavesLeaveTheFileAlone) {
    struct Case {
        const char* what;
        std::function<void(std::string&, const std::string& hash)> edit;
    };
    const std::vector<Case> cases = {
        {"coins raised", [](std::string& t, auto&) { Replace(t, "\"Coin\": 10", "\"Coin\": 99"); }},
        {"indentation", [](std::string& t, auto&) { Replace(t, "    \"Coin\"", "   \"Coin\""); }},
        {"digest changed",
         [](std::string& t, const std::string& h) {
             Replace(t, h, std::string(h).replace(0, 1, h[0] == '0' ? "1" : "0"));
         }},
        {"digest in capitals",
         [](std::string& t, const std::string& h) {
             std::string upper = h;
             for (char& c : upper) {
                 c = static_cast<char>(std::toupper(c));
             }
             Replace(t, h, upper);
         }},
        {"digest removed",
         [](std::string& t, const std::string& h) {
             Replace(t, ",\n    \"HashOfContents\": \"" + h + "\"", "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path()); // the case before left a hacked file
        SaveGameController* save = Restart();
        save->SaveGameData().Coin = 10;
        ASSERT_TRUE(save->SaveGame());
        std::string text = Read(Path());
        c.edit(text, save->SaveGameData().HashOfContents);
        Write(Path(), text);

        save = Restart();
        EXPECT_TRUE(save->Hacked());
        EXPECT_EQ(save->SaveGameData().Coin, std::string(c.what) == "coins raised" ? 99 : 10);
        save->SaveGameData().Coin = 5;
        EXPECT_FALSE(save->SaveGame());
        EXPECT_EQ(Read(Path()), text);
    }
}

TEST_F(SaveGameControllerTest, WhitespaceAfterTheLastNameIsNotCovered) {
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"\"HashOfContents\": \"", "\"HashOfContents\"  :\n  \""},
        {"\"\n}", "\"   \r\n\n}"},
        {"}", "}\n\n"},
    };
    for (const auto& [from, to] : edits) {
        SCOPED_TRACE(to);
        ASSERT_TRUE(Restart()->SaveGame());
        std::string text = Read(Path());
        size_t at = text.rfind(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
        Write(Path(), text);
        EXPECT_FALSE(Restart()->Hacked());
    }
}

TEST_F(SaveGameControllerTest, StringHoldingTheDigestNameDoesNotMoveTheCut) {
    SaveGameController* save = Create();
    save->SaveGameData().LevelName = "HashOfContents";
    ASSERT_TRUE(save->SaveGame());
    save = Restart();
    EXPECT_FALSE(save->Hacked());
    EXPECT_EQ(save->SaveGameData().LevelName, "HashOfContents");

    // Coin lies after the name's text but before the last member: still covered.
    std::string text = Read(Path());
    Replace(text, "\"Coin\": 0", "\"Coin\": 7");
    Write(Path(), text);
    EXPECT_TRUE(Restart()->Hacked());
}

TEST_F(SaveGameControllerTest, UnusableFileIsKeptAsCorruptAndReplacedByANewRecord) {
    const std::vector<std::string> unusable = {
        "not json at all", "", "[1, 2, 3]", "{\"Version\": \"0.1.0\", \"Coin\": 5", "\xff\xfe{}"};
    for (const std::string& text : unusable) {
        SCOPED_TRACE(text);
        Write(Path(), text); // each one replaces the .corrupt of the one before
        SaveGameController* save = Restart();
        EXPECT_FALSE(save->Hacked());
        EXPECT_EQ(Read(Path(SaveGameController::CorruptSuffix)), text);
        Json file = File();
        EXPECT_EQ(file["Version"], engine::Application::version());
        EXPECT_EQ(file["Coin"], 0);
        EXPECT_EQ(save->SaveGameData().ToJson(), file);
    }
    EXPECT_FALSE(std::filesystem::exists(Path(SaveGameController::TemporarySuffix)));
}

TEST_F(SaveGameControllerTest, FileFromAnotherVersionReenablesTheRatePromptAndIsUpdatedOnSave) {
    Json file = Create()->SaveGameData().ToJson();
    file["Version"] = "0.0.1";
    file["UIRateGameEnabled"] = false;
    WriteSigned(file);

    SaveGameController* save = Restart();
    EXPECT_FALSE(save->Hacked());
    EXPECT_TRUE(save->SaveGameData().UIRateGameEnabled);
    EXPECT_EQ(File()["Version"], "0.0.1");
    ASSERT_TRUE(save->SaveGame());
    EXPECT_EQ(File()["Version"], engine::Application::version());
    EXPECT_EQ(File()["UIRateGameEnabled"], true);
}

TEST_F(SaveGameControllerTest, UnusableValuesTakeTheirDefaultsAndTheDigestAloneDecidesHacked) {
    std::vector<bool> shortShop(50, false);
    shortShop[1] = true;
    struct Case {
        Json written;  // members written into an honest file
        Json expected; // the same members once loaded
    };
    const std::vector<Case> cases = {
        {{{"LevelTypeAsInt", 5}}, {{"LevelTypeAsInt", -1}}},
        {{{"LevelTypeAsInt", -2}}, {{"LevelTypeAsInt", -1}}},
        {{{"LevelTypeAsInt", 4}, {"LevelAttributes", {0, 2, 12}}},
         {{"LevelTypeAsInt", 4}, {"LevelAttributes", {0, 2, 12, -1, -1}}}},
        {{{"LevelTypeAsInt", 1}, {"LevelAttributes", {2, 13}}},
         {{"LevelTypeAsInt", -1}, {"LevelAttributes", {-1, -1, -1, -1, -1}}}},
        {{{"LevelAttributes", {1, 2, 3, 4, 5, 6, 7}}}, {{"LevelAttributes", {1, 2, 3, 4, 5}}}},
        {{{"CurrentEquippedShopItem", 50}}, {{"CurrentEquippedShopItem", 0}}},
        {{{"CurrentEquippedShopItem", 49}}, {{"CurrentEquippedShopItem", 49}}},
        {{{"CurrentMissionType", -1}}, {{"CurrentMissionType", 0}}},
        {{{"AgeRangeType", 4}}, {{"AgeRangeType", 0}}},
        {{{"AgeRangeType", 3}}, {{"AgeRangeType", 3}}},
        {{{"OwnShopItemArray", {false, true}}}, {{"OwnShopItemArray", shortShop}}},
        {{{"MissionCounterArray", std::vector<int>(60, 3)}},
         {{"MissionCounterArray", std::vector<int>(50, 3)}}},
        {{{"Coin", 4000000000LL}}, {{"Coin", 0}}},
        {{{"Coin", "lots"}, {"HighScore", 2.5}}, {{"Coin", 0}, {"HighScore", 0}}},
    };
    const Json fresh = Create()->SaveGameData().ToJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.dump());
        Json file = fresh;
        for (const auto& [key, value] : c.written.items()) {
            file[key] = value;
        }
        WriteSigned(file);
        SaveGameController* save = Restart();
        EXPECT_FALSE(save->Hacked());
        const Json loaded = save->SaveGameData().ToJson();
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(loaded[key], value) << key;
        }
    }

    // A repaired file that was also edited by hand is still hacked.
    std::string text = Read(Path());
    Replace(text, "\"HighScore\": 2.5", "\"HighScore\": 3.5");
    Write(Path(), text);
    EXPECT_TRUE(Restart()->Hacked());
}

TEST_F(SaveGameControllerTest, FailedWriteIsLoggedKeepsTheRecordAndTheNextSaveTriesAgain) {
    AddDebugFile();
    SaveGameController* save = Create();
    // A folder in the temporary file's place refuses the write even to root.
    std::filesystem::create_directory(Path(SaveGameController::TemporarySuffix));
    save->SaveGameData().Coin = 77;
    EXPECT_FALSE(save->SaveGame());
    EXPECT_EQ(save->SaveGameData().Coin, 77);
    EXPECT_EQ(File()["Coin"], 0);
    const std::string log = Read(_saveDir / DebugFile::FileName);
    EXPECT_NE(log.find("LogError: SaveGameController - cannot create"), std::string::npos) << log;

    std::filesystem::remove(Path(SaveGameController::TemporarySuffix));
    EXPECT_TRUE(save->SaveGame());
    EXPECT_EQ(File()["Coin"], 77);
    EXPECT_FALSE(Restart()->Hacked());
}

TEST_F(SaveGameControllerTest, UnwritableFolderAtFirstStartLeavesANewRecordInMemory) {
    AddDebugFile();
    std::filesystem::create_directory(Path(SaveGameController::TemporarySuffix));
    SaveGameController* save = Create();
    EXPECT_FALSE(save->Hacked());
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_EQ(save->SaveGameData().CurrentLevel, 1);
    EXPECT_NE(Read(_saveDir / DebugFile::FileName).find("LogError"), std::string::npos);
}

TEST_F(SaveGameControllerTest, DuplicateControllerDestroysItselfWithoutLoading) {
    SaveGameController* first = Create();
    Write(Path(), "garbage");
    engine::Ref<SaveGameController> duplicate(Create());
    Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(SaveGameController::Instance(), first);
    EXPECT_EQ(Read(Path()), "garbage");
    EXPECT_FALSE(std::filesystem::exists(Path(SaveGameController::CorruptSuffix)));
}

TEST_F(SaveGameControllerTest, RunReportNamesTheFileAndTheHackedFlag) {
    Create();
    EXPECT_EQ(engine::RunReport::Build()["save"],
              Json({{"path", Path().string()}, {"hacked", false}}));
    std::string text = Read(Path());
    Replace(text, "\"Score\": 0", "\"Score\": 1");
    Write(Path(), text);
    Restart();
    EXPECT_EQ(engine::RunReport::Build()["save"]["hacked"], true);
}
