// The save file through the controller: first start, the digest rule and its covered prefix,
// members after the digest or repeated, unusable and unreadable files, values out of range,
// other versions, failed writes, the background writer, duplicates and the run report.
#include "game/save/SaveGameController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/RunReport.h"
#include "fixtures/EngineFixture.h"
#include "game/debug/Debug.h"
#include "game/debug/DebugFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;

class SaveGameControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // What Debug remembers of its log file is not part of the scene, so it is made to forget
        // it before and after each test; otherwise one test could write into the log of another.
        Debug::ForgetDebugFileForTests();
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }

    static SaveGameController* Create() {
        // The component loads the save, or writes a new one, while it is being added, so tests can
        // look at the file straight after this call without running a frame.
        return engine::GameObject::Create("SaveGame")->AddComponent<SaveGameController>();
    }
    // A new program start: nothing survives but the files.
    static SaveGameController* Restart() {
        // Reset drops the scene with the old controller, so the new one is not taken for a
        // duplicate.
        engine::Loop::Reset();
        Debug::ForgetDebugFileForTests();
        return Create();
    }
    // The same, with the debug log in the scene before the controller, as the game scene has it.
    static SaveGameController* RestartWithLog() {
        engine::Loop::Reset();
        Debug::ForgetDebugFileForTests();
        // The log has to be there first, or messages from the controller's load would not reach
        // it.
        AddDebugFile();
        return Create();
    }
    static void AddDebugFile() { engine::GameObject::Create("Debug")->AddComponent<DebugFile>(); }
    // Saves and waits for the background writer; the file then holds the record.
    static void Save(SaveGameController* save) {
        // SaveGame only hands the record to the writer; Flush waits and tells whether the write
        // worked. A failed ASSERT leaves just this helper, and the test that called it goes on.
        ASSERT_TRUE(save->SaveGame());
        ASSERT_TRUE(save->Flush());
    }
    std::string Log() const { return Read(_saveDir / DebugFile::FileName); }

    std::filesystem::path Path(const std::string& suffix = "") const {
        return _saveDir / (std::string(SaveGameController::FileName) + suffix);
    }
    static std::string Read(const std::filesystem::path& path) {
        // Read as bytes so that files can be compared exactly. A file that cannot be opened gives
        // an empty text, which lets the tests look for log entries before the log exists.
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
        // The digest covers the text only up to the last member's name, so the value in place
        // while hashing does not matter, as long as HashOfContents is last and both dumps use the
        // same indentation. Two spaces will do, although the game writes four, because a load
        // checks the text it finds.
        json["HashOfContents"] = "";
        json["HashOfContents"] = SaveGameController::HashOfText(json.dump(2));
        Write(Path(), json.dump(2));
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        // Changes the first match only, and fails the test when there is none, so a changed file
        // format cannot turn an edit into no edit unnoticed.
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // Rewrites the value of the last HashOfContents with the digest of text, as a forger would.
    static void Resign(std::string& text) {
        const std::string value = "\"HashOfContents\": \"";
        const size_t at = text.rfind(value);
        ASSERT_NE(at, std::string::npos);
        // A digest is 64 hex digits, so the new one fits exactly over the old. When HashOfContents
        // is the last member its value lies after the covered text, and writing it does not spoil
        // the hash just taken.
        text.replace(at + value.size(), 64, SaveGameController::HashOfText(text));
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

    // Version and digest are filled in by the save and so are copied from the file; everything
    // else must match a default record.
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
    // These values are easy to lose: quotes and a non-ASCII letter in the name, the last of the 50
    // shop entries, and a time above 2^53 (9007199254740992), which would be rounded on its way
    // through a double.
    d.Coin = 1234;
    d.LevelName = "Deep Well \"Ü\"";
    d.GameOverScoreList = {5, 3};
    d.SoundEffectsVolume = 0.3f;
    d.OwnShopItemArray[49] = true;
    d.UIRateGameNextShowTime = 638712345678901234;
    Save(save);
    const Json saved = d.ToJson();

    save = Restart();
    EXPECT_FALSE(save->Hacked());
    EXPECT_EQ(save->SaveGameData().ToJson(), saved);
}

// Saves build their text in place from the last save's; each must still be the plain dump.
TEST_F(SaveGameControllerTest, EverySaveWritesTheRecordAsItsFourSpaceDump) {
    SaveGameController* save = Create();
    const auto dump = [](const SaveGameData& d) {
        // The replace handler turns invalid UTF-8, such as the \xff below, into U+FFFD where the
        // default would throw.
        return d.ToJson().dump(4, ' ', false, Json::error_handler_t::replace);
    };
    // The edits add up on one record. Texts grow and shrink between saves, from ten scores to one
    // and from a long name to none, so bytes left over from a longer save would show. Infinity has
    // no JSON form and is dumped as null, and the save after it has to return to a number.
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
        Save(save);
        EXPECT_EQ(Read(Path()), dump(save->SaveGameData())) << "edit " << i;
    }
    save = Restart();
    EXPECT_FALSE(save->Hacked());
    // The first save after a load has no earlier save of this controller to build on and must give
    // the same text.
    Save(save);
    EXPECT_EQ(Read(Path()), dump(save->SaveGameData()));
}

TEST_F(SaveGameControllerTest, EditBeforeTheLastNameSetsHackedAndLaterSavesLeaveTheFileAlone) {
    struct Case {
        const char* what;
        std::function<void(std::string&, const std::string& hash)> edit;
    };
    // Each edit leaves valid JSON, so the file is judged by its digest and not set aside as
    // corrupt. The indentation case changes no value at all and still counts, because the digest
    // is taken over the text.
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
        Save(save);
        std::string text = Read(Path());
        c.edit(text, save->SaveGameData().HashOfContents);
        Write(Path(), text);

        save = Restart();
        EXPECT_TRUE(save->Hacked());
        // A hacked file is still loaded as it stands, edited values included.
        EXPECT_EQ(save->SaveGameData().Coin, std::string(c.what) == "coins raised" ? 99 : 10);
        save->SaveGameData().Coin = 5;
        EXPECT_FALSE(save->SaveGame());
        save->Flush();
        EXPECT_EQ(Read(Path()), text);
    }
}

// The digest covers the text up to the last member's name: whatever follows it is not covered,
// and a repeated member lets a covered value be overridden by a later one.
TEST_F(SaveGameControllerTest, MemberAfterTheDigestOrRepeatedMemberIsTamperedAndNeverSavedOver) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> edit; // on an honest file whose Coin is 10
    };
    // The search text of the first two, a quote, a line break and a brace, occurs only at the end
    // of the file, where it closes the digest. The two repeats are signed again, so there the
    // digest fits the text and only the repeated member gives the file away.
    const std::vector<Case> cases = {
        {"member appended after the digest",
         [](std::string& t) { Replace(t, "\"\n}", "\",\n    \"Coin\": 99999\n}"); }},
        {"unknown member after the digest",
         [](std::string& t) { Replace(t, "\"\n}", "\",\n    \"Bonus\": true\n}"); }},
        {"digest moved before members and signed again",
         [](std::string& t) {
             const size_t at = t.rfind(",\n    \"HashOfContents\"");
             // The position at marks the comma before the digest. Two characters on starts the
             // digest's own line, and leaving out four in all drops the comma, the line break
             // after it and the closing line break and brace.
             const std::string member = t.substr(at + 2, t.size() - at - 4);
             t.erase(at, t.size() - at - 2);
             Replace(t, "    \"Coin\": 10,", member + ",\n    \"Coin\": 10,");
             Resign(t);
         }},
        {"member repeated and signed again",
         [](std::string& t) {
             Replace(t, "\"Coin\": 10,", "\"Coin\": 10,\n    \"Coin\": 99999,");
             Resign(t);
         }},
        {"digest repeated and signed again",
         [](std::string& t) {
             const size_t at = t.rfind("    \"HashOfContents\"");
             // Puts a copy of the digest line in front of the original, so that Resign changes the
             // later one.
             t.insert(at, t.substr(at, t.size() - at - 2) + ",\n");
             Resign(t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path()); // the case before left a hacked file
        SaveGameController* save = Restart();
        save->SaveGameData().Coin = 10;
        Save(save);
        std::string text = Read(Path());
        c.edit(text);
        Write(Path(), text);

        save = Restart();
        EXPECT_TRUE(save->Hacked());
        EXPECT_FALSE(std::filesystem::exists(Path(SaveGameController::CorruptSuffix)));
        EXPECT_FALSE(save->SaveGame());
        save->Flush();
        EXPECT_EQ(Read(Path()), text);
    }
}

TEST_F(SaveGameControllerTest, WhitespaceAfterTheLastNameIsNotCovered) {
    // All three change only what stands after the name HashOfContents: space around its colon,
    // line breaks before the closing brace and line breaks after it. The covered text ends with
    // that name and stays the same.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"\"HashOfContents\": \"", "\"HashOfContents\"  :\n  \""},
        {"\"\n}", "\"   \r\n\n}"},
        {"}", "}\n\n"},
    };
    for (const auto& [from, to] : edits) {
        SCOPED_TRACE(to);
        Save(Restart());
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
    // The value looks just like the name of the last member, so the cut has to be found by members
    // and not by text.
    save->SaveGameData().LevelName = "HashOfContents";
    Save(save);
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
    // Plain text, nothing, JSON that is not an object, a record broken off in the middle, and
    // bytes that are not UTF-8.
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

// Only a file that was read and is not a record is corrupt: one that cannot be read may hold
// good progress, so it is neither moved nor saved over while the game plays on.
TEST_F(SaveGameControllerTest, SaveThatCannotBeReadIsLeftInPlaceAndNeverSavedOver) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The link's target is its own file name, so following it never ends and opening it fails.
    std::vector<Case> cases = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a link that leads to itself",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); }},
    };
    if (::geteuid() != 0) { // root reads through any permission
        cases.push_back({"a file without read permission", [](const std::filesystem::path& p) {
                             Write(p, "{}");
                             ::chmod(p.c_str(), 0);
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path());
        std::filesystem::remove_all(_saveDir / DebugFile::FileName);
        c.make(Path());
        // symlink_status looks at the link itself; following the one that leads to itself would
        // only give an error.
        const auto before = std::filesystem::symlink_status(Path()).type();

        ::testing::internal::CaptureStderr();
        SaveGameController* save = RestartWithLog();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("SaveGameController - cannot "), std::string::npos) << errors;
        EXPECT_NE(errors.find("is not saved"), std::string::npos) << errors;
        EXPECT_NE(Log().find("LogError: SaveGameController - cannot "), std::string::npos) << Log();
        // Saving is off for a different reason than with a hacked file, and the two flags stay
        // apart: the game plays on with a default record.
        EXPECT_TRUE(save->SavingDisabled());
        EXPECT_FALSE(save->Hacked());
        EXPECT_EQ(save->SaveGameData().Coin, 0);

        save->SaveGameData().Coin = 40;
        EXPECT_FALSE(save->SaveGame());
        save->EraseGame();
        save->Flush();
        EXPECT_EQ(std::filesystem::symlink_status(Path()).type(), before);
        EXPECT_FALSE(std::filesystem::exists(Path(SaveGameController::CorruptSuffix)));
        EXPECT_FALSE(std::filesystem::exists(Path(SaveGameController::TemporarySuffix)));
        ::chmod(Path().c_str(), 0644);
    }
}

TEST_F(SaveGameControllerTest, FileFromAnotherVersionReenablesTheRatePromptAndIsUpdatedOnSave) {
    Json file = Create()->SaveGameData().ToJson();
    file["Version"] = "0.0.1";
    file["UIRateGameEnabled"] = false;
    // Signed again so that the digest fits the changed members and raises no flag.
    WriteSigned(file);

    SaveGameController* save = Restart();
    EXPECT_FALSE(save->Hacked());
    EXPECT_TRUE(save->SaveGameData().UIRateGameEnabled);
    // Loading changes the record in memory only; the file keeps its old version until the next
    // save.
    EXPECT_EQ(File()["Version"], "0.0.1");
    Save(save);
    EXPECT_EQ(File()["Version"], engine::Application::version());
    EXPECT_EQ(File()["UIRateGameEnabled"], true);
}

TEST_F(SaveGameControllerTest, UnusableValuesTakeTheirDefaultsAreLoggedAndTheDigestDecidesHacked) {
    std::vector<bool> shortShop(50, false);
    shortShop[1] = true;
    // The first item has to be owned whatever is equipped, so entry 0 is set beside the last one
    // to keep this list free of repairs.
    std::vector<bool> lastGunOwned(50, false);
    lastGunOwned[0] = lastGunOwned[49] = true;
    std::vector<bool> firstGunLost(50, false);
    firstGunLost[3] = true;
    std::vector<int> oneNegative(50, 4);
    oneNegative[7] = -1;
    std::vector<int> repairedCounters(50, 4);
    repairedCounters[7] = 0;
    // A claimed counter may be 0 or 1, so the single 2 is put back to 0 and its neighbours are
    // kept.
    std::vector<int> claimedTwice(50, 1);
    claimedTwice[2] = 2;
    std::vector<int> claimedRepaired(50, 1);
    claimedRepaired[2] = 0;
    struct Case {
        Json written;                    // members written into an honest file
        Json expected;                   // the same members once loaded
        // Names come in the load's own order and not in the written one: in one case Coin is
        // written before HighScore and logged after it.
        std::vector<std::string> logged; // members the load names as repaired; none: no warning
    };
    // Ranges are tried on both sides of their limits. LevelTypeAsInt runs from -1 to 4, so 5 and
    // -2 fall back to -1. A LevelAttributes list of three is filled up to five with -1, while the
    // value 13 resets the list and the level type with it. Item 49 can stay equipped only when it
    // is owned. A Coin of 4000000000 is beyond a 32-bit int, whose highest value is 2147483647,
    // and 02/30/2026 is no date.
    const std::vector<Case> cases = {
        {{{"LevelTypeAsInt", 5}}, {{"LevelTypeAsInt", -1}}, {"LevelTypeAsInt"}},
        {{{"LevelTypeAsInt", -2}}, {{"LevelTypeAsInt", -1}}, {"LevelTypeAsInt"}},
        {{{"LevelTypeAsInt", 4}, {"LevelAttributes", {0, 2, 12, -1, -1}}},
         {{"LevelTypeAsInt", 4}, {"LevelAttributes", {0, 2, 12, -1, -1}}},
         {}},
        {{{"LevelTypeAsInt", 4}, {"LevelAttributes", {0, 2, 12}}},
         {{"LevelTypeAsInt", 4}, {"LevelAttributes", {0, 2, 12, -1, -1}}},
         {"LevelAttributes"}},
        {{{"LevelTypeAsInt", 1}, {"LevelAttributes", {2, 13}}},
         {{"LevelTypeAsInt", -1}, {"LevelAttributes", {-1, -1, -1, -1, -1}}},
         {"LevelAttributes", "LevelTypeAsInt"}},
        {{{"LevelAttributes", {1, 2, 3, 4, 5, 6, 7}}},
         {{"LevelAttributes", {1, 2, 3, 4, 5}}},
         {"LevelAttributes"}},
        {{{"CurrentEquippedShopItem", 50}},
         {{"CurrentEquippedShopItem", 0}},
         {"CurrentEquippedShopItem"}},
        {{{"CurrentEquippedShopItem", 49}},
         {{"CurrentEquippedShopItem", 0}},
         {"CurrentEquippedShopItem"}},
        {{{"CurrentEquippedShopItem", 49}, {"OwnShopItemArray", lastGunOwned}},
         {{"CurrentEquippedShopItem", 49}},
         {}},
        {{{"OwnShopItemArray", firstGunLost}},
         {{"OwnShopItemArray",
           [&] {
               std::vector<bool> v = firstGunLost;
               v[0] = true;
               return v;
           }()}},
         {"OwnShopItemArray"}},
        {{{"CurrentMissionType", -1}}, {{"CurrentMissionType", 0}}, {"CurrentMissionType"}},
        {{{"AgeRangeType", 4}}, {{"AgeRangeType", 0}}, {"AgeRangeType"}},
        {{{"AgeRangeType", 3}}, {{"AgeRangeType", 3}}, {}},
        {{{"OwnShopItemArray", {false, true}}},
         {{"OwnShopItemArray",
           [&] {
               // The two given entries are kept, the list is filled up to 50 with false, and entry
               // 0 is then set, so both repairs meet in one list.
               std::vector<bool> v = shortShop;
               v[0] = true;
               return v;
           }()}},
         {"OwnShopItemArray"}},
        {{{"MissionCounterArray", std::vector<int>(60, 3)}},
         {{"MissionCounterArray", std::vector<int>(50, 3)}},
         {"MissionCounterArray"}},
        {{{"Coin", 4000000000LL}}, {{"Coin", 0}}, {"Coin"}},
        {{{"Coin", "lots"}, {"HighScore", 2.5}},
         {{"Coin", 0}, {"HighScore", 0}},
         {"HighScore", "Coin"}},
        // In range for its type but not for the game.
        {{{"Coin", -5}, {"HighScore", -1}, {"Score", -3}, {"GamePlayCounter", -2}},
         {{"Coin", 0}, {"HighScore", 0}, {"Score", 0}, {"GamePlayCounter", 0}},
         {"Score", "HighScore", "GamePlayCounter", "Coin"}},
        {{{"CurrentLevel", 0}}, {{"CurrentLevel", 1}}, {"CurrentLevel"}},
        {{{"CurrentLevel", -40}}, {{"CurrentLevel", 1}}, {"CurrentLevel"}},
        {{{"CurrentLevel", 140}}, {{"CurrentLevel", 140}}, {}},
        {{{"BackgroundMusicVolume", 1.5}, {"SoundEffectsVolume", -0.1}},
         {{"BackgroundMusicVolume", 0.75}, {"SoundEffectsVolume", 0.75}},
         {"BackgroundMusicVolume", "SoundEffectsVolume"}},
        {{{"BackgroundMusicVolume", 0}, {"SoundEffectsVolume", 1}},
         {{"BackgroundMusicVolume", 0}, {"SoundEffectsVolume", 1}},
         {}},
        {{{"MissionCounterArray", oneNegative}, {"MissionClaimedCounterArray", claimedTwice}},
         {{"MissionCounterArray", repairedCounters},
          {"MissionClaimedCounterArray", claimedRepaired}},
         {"MissionCounterArray", "MissionClaimedCounterArray"}},
        {{{"AdsDelayCounter", -1}, {"UIRateGameNextShowTime", -10}},
         {{"AdsDelayCounter", 1}, {"UIRateGameNextShowTime", 0}},
         {"UIRateGameNextShowTime", "AdsDelayCounter"}},
        {{{"GameOverScoreList", {5, -1}}},
         {{"GameOverScoreList", Json::array()}},
         {"GameOverScoreList"}},
        {{{"GameOverScoreList", std::vector<int>(11, 5)}},
         {{"GameOverScoreList", Json::array()}},
         {"GameOverScoreList"}},
        {{{"AdsTemporarilyDisabledTimeLeft", "soon"}},
         {{"AdsTemporarilyDisabledTimeLeft", "03/27/2001 04:13:10 PM"}},
         {"AdsTemporarilyDisabledTimeLeft"}},
        {{{"AdsTemporarilyDisabledTimeLeft", "02/30/2026 10:00:00 AM"}},
         {{"AdsTemporarilyDisabledTimeLeft", "03/27/2001 04:13:10 PM"}},
         {"AdsTemporarilyDisabledTimeLeft"}},
        {{{"AdsTemporarilyDisabledTimeLeft", "01/02/2026 10:00:00 AM"}},
         {{"AdsTemporarilyDisabledTimeLeft", "01/02/2026 10:00:00 AM"}},
         {}},
    };
    // Every case starts from this same record, so members it does not name hold valid values and
    // cannot add to the log.
    const Json fresh = Create()->SaveGameData().ToJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.dump());
        Json file = fresh;
        for (const auto& [key, value] : c.written.items()) {
            file[key] = value;
        }
        WriteSigned(file);
        std::filesystem::remove(_saveDir / DebugFile::FileName);
        SaveGameController* save = RestartWithLog();
        // Values out of range alone do not make a file hacked; the digest was made over them and
        // fits.
        EXPECT_FALSE(save->Hacked());
        const Json loaded = save->SaveGameData().ToJson();
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(loaded[key], value) << key;
        }
        std::string names;
        for (const std::string& name : c.logged) {
            names.append(names.empty() ? "" : ", ").append(name);
        }
        const std::string log = Log();
        if (c.logged.empty()) {
            EXPECT_EQ(log.find("LogWarning"), std::string::npos) << log;
        } else {
            // The line break after the names makes the match exact: one more repaired member would
            // break it.
            EXPECT_NE(log.find("LogWarning: SaveGameController - values out of range took their "
                               "defaults: " +
                               names + "\n"),
                      std::string::npos)
                << log;
        }
    }

    // A repaired file that was also edited by hand is still hacked.
    std::string text = Read(Path());
    // The last case's file is still there. 02/02/2026 is a valid date as well, so nothing but the
    // digest can tell.
    Replace(text, "\"AdsTemporarilyDisabledTimeLeft\": \"01",
            "\"AdsTemporarilyDisabledTimeLeft\": \"02");
    Write(Path(), text);
    EXPECT_TRUE(Restart()->Hacked());
}

TEST_F(SaveGameControllerTest, FailedWriteReachesStandardErrorAndTheLogKeepsTheRecordAndRetries) {
    // With a folder in place of the log file nothing can be logged, and standard error must still
    // carry the message.
    for (const bool logWritable : {true, false}) {
        SCOPED_TRACE(logWritable ? "log writable" : "log not writable");
        std::filesystem::remove(Path());
        std::filesystem::remove_all(Path(SaveGameController::TemporarySuffix));
        std::filesystem::remove_all(_saveDir / DebugFile::FileName);
        if (!logWritable) {
            std::filesystem::create_directory(_saveDir / DebugFile::FileName);
        }
        SaveGameController* save = RestartWithLog();
        Save(save);
        // A folder in the temporary file's place refuses the write even to root.
        std::filesystem::create_directory(Path(SaveGameController::TemporarySuffix));
        save->SaveGameData().Coin = 77;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(save->SaveGame()); // handed to the writer, which fails
        EXPECT_FALSE(save->Flush());
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("SaveGameController - cannot create " +
                              Path(SaveGameController::TemporarySuffix).string()),
                  std::string::npos)
            << errors;
        EXPECT_EQ(save->SaveGameData().Coin, 77);
        // The failed write never got past the temporary file, so the last good record is still
        // whole.
        EXPECT_EQ(File()["Coin"], 0);
        if (logWritable) {
            EXPECT_NE(Log().find("LogError: SaveGameController - cannot create"), std::string::npos)
                << Log();
        }

        std::filesystem::remove(Path(SaveGameController::TemporarySuffix));
        Save(save);
        EXPECT_EQ(File()["Coin"], 77);
        EXPECT_FALSE(Restart()->Hacked());
    }
}

// A failure the writer finds between frames is logged by a later frame, not only at a flush.
TEST_F(SaveGameControllerTest, FailedBackgroundWriteIsLoggedByALaterFrame) {
    AddDebugFile();
    SaveGameController* save = Create();
    std::filesystem::create_directory(Path(SaveGameController::TemporarySuffix));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(save->SaveGame());
    // No Flush is called, so the message can come only from a frame. The loop ends as soon as it
    // is logged and gives up after 2000 frames of at least a millisecond each.
    for (int frame = 0; frame < 2000 && Log().find("LogError") == std::string::npos; ++frame) {
        ::usleep(1000); // the writer's own pace
        Step();
    }
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot create"), std::string::npos);
    EXPECT_NE(Log().find("LogError: SaveGameController - cannot create"), std::string::npos);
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
    // Were the duplicate to load, it would find this text unusable and move it aside as corrupt,
    // so an untouched file proves that it did not.
    Write(Path(), "garbage");
    // The reference turns false once its object is destroyed, which is why a frame is run before
    // it is checked.
    engine::Ref<SaveGameController> duplicate(Create());
    Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(SaveGameController::Instance(), first);
    EXPECT_EQ(Read(Path()), "garbage");
    EXPECT_FALSE(std::filesystem::exists(Path(SaveGameController::CorruptSuffix)));
}

TEST_F(SaveGameControllerTest, RunReportNamesTheFileTheHackedFlagAndTheSaveTimes) {
    SaveGameController* save = Create(); // the first start saves a new record
    save->SaveGame();
    const Json report = engine::RunReport::Build();
    EXPECT_EQ(report["save"], Json({{"path", Path().string()}, {"hacked", false}}));
    ASSERT_TRUE(report["saveMs"]["p50"].is_number()) << report.dump();
    EXPECT_GE(report["saveMs"]["p50"].get<double>(), 0.0);
    EXPECT_GE(report["saveMs"]["max"].get<double>(), report["saveMs"]["p50"].get<double>());

    // The writer must be done before the file is read and changed, or it could still replace the
    // edited text.
    save->Flush();
    std::string text = Read(Path());
    // The opening quote in the search text keeps HighScore from matching.
    Replace(text, "\"Score\": 0", "\"Score\": 1");
    Write(Path(), text);
    // The hacked file is loaded and not saved, so this run has no save times.
    Restart();
    EXPECT_EQ(engine::RunReport::Build()["save"]["hacked"], true);
    // Nothing was saved: the key is there, without figures.
    EXPECT_EQ(engine::RunReport::Build()["saveMs"], Json({{"p50", nullptr}, {"max", nullptr}}));
}

// Going to the background may end in a kill: the writer is done before the pause returns.
TEST_F(SaveGameControllerTest, GoingToTheBackgroundWaitsForTheWriter) {
    SaveGameController* save = Create();
    save->SaveGameData().Coin = 12;
    ASSERT_TRUE(save->SaveGame());
    // No Flush follows, so the file is sure to hold 12 only if the pause itself waited.
    save->OnApplicationPause(true);
    EXPECT_EQ(File()["Coin"], 12);
}
