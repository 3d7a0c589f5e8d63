// The settings file: the game plays without it, but every reason it cannot be used, and every
// value of the wrong kind, is said with the file and the key.
#include "engine/platform/Settings.h"
#include "engine/platform/Application.h"
#include "fixtures/EngineFixture.h"

#include <fstream>
#include <vector>

namespace {

// Checks how Settings reads settings.json and reports what is wrong with it. The tests write the
// file into _saveDir, which SetUp makes the data path, and only then query Settings, so the first
// query sees the finished file. Faults of the file or of a section are expected in problems(),
// while a single value of the wrong kind is expected in the error log when it is asked for. Both
// kinds of message start with the full path held in _file.
class SettingsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetDataPath(_saveDir.string());
        _file = (_saveDir / "settings.json").string();
    }
    void Write(const std::string& text) { std::ofstream(_file) << text; }
    std::string _file;
};

} // namespace

TEST_F(SettingsTest, FileThatCannotBeUsedIsReportedAndLeavesEveryValueMissing) {
    struct Case {
        const char* what;
        const char* text; // null: no file
        std::string key;
    };
    const Case cases[] = {
        {"missing file", nullptr, "(file)"},
        {"broken JSON", R"({"store": {"iosAppId": "1" })", "store"},
        {"number too large for a double", R"({"analytics": {"sampleRate": 1e999}})",
         "analytics.sampleRate"},
        {"not an object", R"(["store"])", "(file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings outlives a single case, so it is reset before the file changes; each case
        // expects exactly its own problem and none from the case before.
        engine::Settings::Reset();
        // Removing a file that is not there is no error, so this also holds for the first case,
        // which has none.
        std::filesystem::remove(_file);
        if (c.text != nullptr) {
            Write(c.text);
        }
        ASSERT_EQ(engine::Settings::problems().size(), 1u);
        EXPECT_EQ(engine::Settings::problems()[0].rfind(_file + ": " + c.key + ": ", 0), 0u)
            << engine::Settings::problems()[0];
        // The broken JSON case does contain store.iosAppId with the value "1", yet the default
        // must come back: a file that fails to parse is not used in part.
        EXPECT_EQ(engine::Settings::GetString("store", "iosAppId", "none"), "none");
    }
}

TEST_F(SettingsTest, SectionThatIsNotAnObjectIsLeftOutAndTheOthersStillRead) {
    Write(R"({"store": "https://x", "currency": {"name": "Coin"}, "ui": [1]})");
    const std::vector<std::string> expected = {_file + ": store: expected an object of values",
                                               _file + ": ui: expected an object of values"};
    // Comparing the whole list also fixes the order and shows that the sound currency section adds
    // no entry.
    EXPECT_EQ(engine::Settings::problems(), expected);
    EXPECT_EQ(engine::Settings::GetString("currency", "name"), "Coin");
    EXPECT_TRUE(engine::Settings::Section("store").empty());
}

TEST_F(SettingsTest, StringOfTheWrongKindKeepsTheDefaultAndIsReportedOnceNamingTheKey) {
    Write(R"({"analytics": {"uploadUrl": 42}})");
    std::vector<std::string> errors;
    // Added before the first query, so an error logged while the file is being read would be
    // counted too.
    engine::Application::AddLogListener(
        [&errors](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
    // The section is a proper object, so the file as a whole has no problem; the wrong kind
    // matters only once GetString asks for a string.
    EXPECT_TRUE(engine::Settings::problems().empty());
    EXPECT_EQ(engine::Settings::GetString("analytics", "uploadUrl", "fallback"), "fallback");
    // The same question again: the default must come back a second time, but the error count below
    // stays at one.
    EXPECT_EQ(engine::Settings::GetString("analytics", "uploadUrl", "fallback"), "fallback");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], _file + ": analytics.uploadUrl: expected a string; the default is used");
    // The message names the key but must not repeat the value found there.
    EXPECT_EQ(errors[0].find("42"), std::string::npos);
}
