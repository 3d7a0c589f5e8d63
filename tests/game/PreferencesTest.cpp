// The preferences file: defaults when there is none, a round trip through it, and a file or
// value that cannot be used keeping its default and naming the key.
#include "game/save/Preferences.h"

#include "fixtures/EngineFixture.h"

#include <fstream>
#include <string>

namespace {

// The current preferences are static state shared by all tests, whereas the file goes to the
// fixture's save folder.
class PreferencesTest : public EngineFixture {
protected:
    // Resets the preferences so that values changed by one test do not reach the next one.
    void TearDown() override {
        Preferences::Reset();
        EngineFixture::TearDown();
    }
    std::string Folder() const { return _saveDir.string(); }
    void Write(const std::string& text) const {
        std::ofstream(_saveDir / Preferences::FileName) << text;
    }
};

TEST_F(PreferencesTest, DefaultsAreTheGamesOwnBehaviourAndSurviveARoundTrip) {
    std::string problems;
    Preferences::Load(Folder(), &problems);
    EXPECT_EQ(problems, "");
    const PreferencesData defaults;
    EXPECT_FALSE(defaults.ScreenShake);
    EXPECT_EQ(defaults.FlashStrength, 1.0f);
    EXPECT_FALSE(defaults.BrightShaft);
    EXPECT_FALSE(defaults.RelativeSteering);

    PreferencesData& p = Preferences::Current();
    // The values are assigned by position, so a field added or moved in PreferencesData changes
    // their meaning here and in the comparison below. The four settings checked above all get a
    // value other than their default.
    p = {true, 0.5f, true, true, 1280, 800, true};
    ASSERT_TRUE(Preferences::Save(Folder(), nullptr));
    // Drops the values held in memory, so the ones compared below can only have come from the
    // file.
    Preferences::Reset();
    Preferences::Load(Folder(), &problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(Preferences::ToJson(Preferences::Current()),
              Preferences::ToJson({true, 0.5f, true, true, 1280, 800, true}));
}

TEST_F(PreferencesTest, UnusableFileOrValuesKeepTheirDefaultsAndAreNamed) {
    struct Case {
        const char* text;
        const char* problem; // the end of the message
    };
    // The numbers lie just outside their kind of range: 2 is above the limit of 1, and 20 is below
    // the minimum of 160.
    const Case cases[] = {
        {"not json", "Preferences.json: expected a JSON object"},
        {R"({"FlashStrength": 2})", "FlashStrength: expected a number from 0 to 1"},
        {R"({"ScreenShake": "yes"})", "ScreenShake: expected true or false"},
        {R"({"WindowWidth": 20})", "WindowWidth: expected a whole number from 160 to 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Preferences::Reset();
        Write(c.text);
        std::string problems;
        Preferences::Load(Folder(), &problems);
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        // Compares the whole record, so a rejected value must not disturb any other setting
        // either.
        EXPECT_EQ(Preferences::ToJson(Preferences::Current()),
                  Preferences::ToJson(PreferencesData{}));
    }
}

} // namespace
