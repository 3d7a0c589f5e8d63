// The game binary on broken data, as a user meets it: a scene that cannot be built ends the
// program with its message on standard error and exit code 1; broken settings are said and
// played through.
#include "fixtures/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Run fills errors from the pipe's text, which holds standard error alone, so the tests can search
// it without the report getting in the way.
struct Outcome {
    int exitCode;
    std::string errors; // standard error
};

// Each test gets a scratch folder holding the edited copies of the data and one save folder. The
// cases of a test run one after another on that same save folder, while each has a data copy of
// its own; the shipped data is only read.
class DataErrorExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("deepshot-data-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A leftover folder from an earlier process with the same id would make fs::copy throw on
        // the first file already there.
        fs::remove_all(_dir);
        // fs::copy creates the copy's own folder but not its parents, so this one must exist
        // first.
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // A fresh copy of the shipped data with the first `from` of file replaced by `to`.
    fs::path BrokenData(const std::string& name, const std::string& file, const std::string& from,
                        const std::string& to) {
        fs::path data = _dir / name;
        fs::copy(DEEPSHOT_SOURCE_DIR "/data", data, fs::copy_options::recursive);
        std::ifstream in(data / file);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string edited = text.str();
        size_t at = edited.find(from);
        // EXPECT rather than ASSERT, as ASSERT's bare return does not compile in a function that
        // returns a value. When the shipped file no longer holds the text, the test is marked
        // failed here, and the check below keeps replace from throwing on npos.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            edited.replace(at, from.size(), to);
        }
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the game starts on it.
        std::ofstream(data / file) << edited;
        return data;
    }

    // Standard error reaches the pipe; the report on standard output is dropped.
    Outcome Run(const fs::path& data, const std::string& args) {
        // The order of the redirections matters: standard error is pointed at the pipe first, then
        // standard output alone moves to /dev/null. The other way round, both would be dropped.
        GameOutput o =
            RunGame("--save-dir " + (_dir / "save").string() + " " + args + " 2>&1 >/dev/null",
                    data.string());
        return {o.exitCode, o.out};
    }

    fs::path _dir;
};

} // namespace

TEST_F(DataErrorExitTest, GameSceneThatCannotBeBuiltEndsTheRunWithItsMessageAndExitCodeOne) {
    struct Case {
        const char* what;
        std::string file;
        std::string from;
        std::string to;
        std::string key; // the end of the key standard error names
    };
    // Each `from` must match the shipped text to the space, and the key names the place of its
    // first occurrence. The same sortingOrder is named by object, "(StartPlatform)", when its
    // value is of the wrong kind, but by position, "objects[0]", when 1e999 overflows a double.
    // The _uiMission row takes out the entry with its comma, so the rest still parses.
    const Case cases[] = {
        {"unknown component", "scene/Game.json", R"("type": "DebugFile")", R"("type": "DebugFiel")",
         "(Debug).components[0].type: unknown component"},
        {"bad value in a part file", "scene/parts/Player.json", R"("sortingOrder": 6)",
         R"("sortingOrder": "six")", "(StartPlatform).components[0].sortingOrder: "},
        {"sprite that does not exist", "scene/parts/Player.json", R"("PlayerPlatform")",
         R"("PlayerPlatfrm")", "(StartPlatform).components[0].sprite: "},
        {"enumeration number outside the enumeration", "scene/parts/HUD.json",
         R"("alignment": "Center")", R"("alignment": 77)", ".components[0].alignment: "},
        {"number too large for a double", "scene/parts/Player.json", R"("sortingOrder": 6)",
         R"("sortingOrder": 1e999)", "objects[0].components[0].sortingOrder: invalid JSON: "},
        {"number too large in a table", "tables/guns.json", R"("Price": 0)", R"("Price": 1e999)",
         "ShopItemDictionary.ShopItem1.Price: invalid JSON: "},
        {"screen the UI can reach left out", "scene/Game.json", R"("_uiMission": "UI/Mission",)",
         "", "(UI).components[2]._uiMission: the UI needs this screen"},
        {"screen of the wrong class", "scene/Game.json", R"("_uiPause": "UI/Pause")",
         R"("_uiPause": "UI/Options")",
         "(UI).components[2]._uiPause: the screen must be a UIPause"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Names the case in any failure below, also in one raised inside BrokenData.
        SCOPED_TRACE(c.what);
        fs::path data = BrokenData("case" + std::to_string(n++), c.file, c.from, c.to);
        Outcome o = Run(data, "--headless --frames 600");
        EXPECT_EQ(o.exitCode, 1) << o.errors;
        // The path and the key are looked for separately because c.key is only the key's end. For
        // a part file the path must be the part's own, not that of the scene using it.
        EXPECT_NE(o.errors.find((data / c.file).string() + ": "), std::string::npos) << o.errors;
        EXPECT_NE(o.errors.find(c.key), std::string::npos) << o.errors;
    }
}

TEST_F(DataErrorExitTest, BrokenSettingsAreSaidAndTheGameStillReachesPlay) {
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        std::string message;
    };
    // In the second row the section's old body becomes the value of "x", so the braces still pair
    // up and only the kind of "feedback" is wrong.
    const Case cases[] = {
        {"number too large for a double", R"("name": "Coin")", R"("name": 1e999)",
         "/settings.json: currency.name: invalid JSON: "},
        {"section that is not an object", R"("feedback": {)", R"("feedback": 7, "x": {)",
         "/settings.json: feedback: expected an object of values"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path data = BrokenData("case" + std::to_string(n++), "settings.json", c.from, c.to);
        Outcome o = Run(data, "--headless --frames 300");
        EXPECT_EQ(o.exitCode, 0) << o.errors;
        EXPECT_NE(o.errors.find(data.string() + c.message), std::string::npos) << o.errors;
    }
    // BrokenData can only edit a file, so the copy without settings.json is made by hand. "(file)"
    // then stands where the message otherwise names a key.
    fs::path data = _dir / "missing";
    fs::copy(DEEPSHOT_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    fs::remove(data / "settings.json");
    Outcome o = Run(data, "--headless --frames 300");
    EXPECT_EQ(o.exitCode, 0) << o.errors;
    EXPECT_NE(o.errors.find(data.string() + "/settings.json: (file): cannot be read"),
              std::string::npos)
        << o.errors;
}

TEST_F(DataErrorExitTest, StoreOrCurrencySettingOfTheWrongKindStopsTheGameWithExitCodeOne) {
    struct Case {
        std::string from;
        std::string to;
        std::string key;
    };
    // Both edits leave valid JSON: "gold" is still a string but not a colour, and 7 is a number in
    // place of a string. Unlike the settings in the test above, these end the run.
    const Case cases[] = {
        {R"("color": "#FFD700FF")", R"("color": "gold")", "currency.color"},
        {R"("iosAppId": "0000000000")", R"("iosAppId": 7)", "store.iosAppId"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        fs::path data = BrokenData("case" + std::to_string(n++), "settings.json", c.from, c.to);
        Outcome o = Run(data, "--headless --frames 300");
        EXPECT_EQ(o.exitCode, 1) << o.errors;
        EXPECT_NE(o.errors.find("settings.json: " + c.key + ": "), std::string::npos) << o.errors;
    }
}
