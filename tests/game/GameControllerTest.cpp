// The game controller in a small game scene: coins and score with their clamps, saves and
// missions, the number format, the store links from the settings, rating, the camera shake,
// vibration, pausing and the start-up settings.
#include "game/core/GameController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SavedFile.h"
#include "game/core/AssetController.h"
#include "game/debug/Debug.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using MissionType = MissionController::MissionType;

// Drives the controller through a scene with real save and label components, so a test can compare
// the record, the file and the text on screen after one call.
class GameControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The debug file's state is not tied to a scene, so it is dropped before and after each
        // test; otherwise one test's log could carry over into the next.
        Debug::ForgetDebugFileForTests();
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }

    // A new program start: nothing survives but the files.
    static void Restart() {
        // Tests that loop over cases call this before each Boot, so that Instance() and the record
        // come from the new scene and not from the previous case.
        engine::Loop::Reset();
        Debug::ForgetDebugFileForTests();
    }

    // The game scene's parts the controller works with, built through the registry, then the
    // first frame. fields: the controller's scene fields; extra: more objects at the end.
    GameController* Boot(Json fields = Json::object(), bool counters = true,
                         Json extra = Json::array()) {
        // The order of this list matters: the labels are fetched by position further down, Coin at
        // 3 and Score at 4. New objects belong at the end or in extra.
        Json objects = Json::parse(R"([
            {"name": "Debug", "components": [{"type": "DebugFile"}]},
            {"name": "SaveGameController", "components": [{"type": "SaveGameController"}]},
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera"}]},
            {"name": "Coin", "rect": true,
             "components": [{"type": "Text"}, {"type": "UIViewCoin", "_coinText": "Coin"}]},
            {"name": "Score", "rect": true,
             "components": [{"type": "Text"}, {"type": "UIViewScore", "_scoreText": "Score"}]}
        ])");
        fields["type"] = "GameController";
        // With counters off, the labels still exist in the scene but the controller has no
        // reference to them.
        if (counters) {
            fields["_uiViewCoin"] = "Coin";
            fields["_uiViewScore"] = "Score";
        }
        objects.push_back({{"name", "GameController"}, {"components", Json::array({fields})}});
        for (const Json& object : extra) {
            objects.push_back(object);
        }
        auto roots = engine::SceneFile::Build({{"objects", objects}}, "Game.json");
        // Build returns the root objects in list order, so these two indexes have to change
        // together with the list above.
        coinLabel = roots[3]->GetComponent<engine::Text>();
        scoreLabel = roots[4]->GetComponent<engine::Text>();
        Step(1);
        return GameController::Instance();
    }

    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // The file is read and parsed afresh on each call, so it shows the latest save. A missing or
    // empty file makes the parse throw, which fails the test.
    Json File() const { return Json::parse(Read(SavedFile())); }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Both pointers are set by Boot and belong to the scene it built last; after a Restart they
    // are of no use until the next Boot.
    engine::Text* coinLabel = nullptr;
    engine::Text* scoreLabel = nullptr;
};

// No frame runs between the change and the checks, so with 0.0f as the second argument the label
// has to show the new count at once.
TEST_F(GameControllerTest, CoinChangesClampAtZeroAndAreSavedAndShown) {
    enum class Op { Add, Remove, Set };
    struct Case {
        const char* name;
        int32_t start;
        Op op;
        int32_t amount;
        int32_t expected;
        const char* shown;
    };
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    // 30 - 50 would be -20 and is held at 0. Max - 1 + 5 does not fit in 32 bits, so the sum has
    // to be limited before it wraps; a wrapped sum would turn a full purse into a negative one.
    const std::vector<Case> cases = {
        {"remove more than held", 30, Op::Remove, 50, 0, "0"},
        {"remove", 30, Op::Remove, 10, 20, "20"},
        {"add", 30, Op::Add, 1200, 1230, "1,230"},
        {"set below zero", 30, Op::Set, -5, 0, "0"},
        {"set", 30, Op::Set, 7, 7, "7"},
        {"add past the largest count", Max - 1, Op::Add, 5, Max, "2,147,483,647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameController* game = Boot();
        // Writing to the record directly touches neither the file nor the label, so both can reach
        // the expected value only through the call under test.
        Record().Coin = c.start;
        switch (c.op) {
        case Op::Add:
            game->AddCoin(c.amount, 0.0f);
            break;
        case Op::Remove:
            game->RemoveCoin(c.amount, 0.0f);
            break;
        case Op::Set:
            game->SetCoin(c.amount, 0.0f);
            break;
        }
        EXPECT_EQ(Record().Coin, c.expected);
        EXPECT_EQ(File()["Coin"], c.expected);
        EXPECT_EQ(coinLabel->text(), c.shown);
    }
}

TEST_F(GameControllerTest, SetScoreClampsAtZeroAndAddScoreDoesNotAndNeitherSaves) {
    GameController* game = Boot();
    game->SetScore(40, 0.0f);
    EXPECT_EQ(scoreLabel->text(), "40");

    game->SetScore(-5, 0.0f);
    EXPECT_EQ(Record().Score, 0);
    EXPECT_EQ(scoreLabel->text(), "0");

    // Starting from the clamped 0, adding -5 leaves -5 in the record and on the label: the lower
    // limit belongs to SetScore alone.
    game->AddScore(-5, 0.0f);
    EXPECT_EQ(Record().Score, -5);
    EXPECT_EQ(scoreLabel->text(), "-5");
    // The record holds -5 by now, so a 0 in the file shows that AddScore did not write it.
    EXPECT_EQ(File()["Score"], 0);
}

TEST_F(GameControllerTest, AddScoreMovesTheCurrentScoreMissionAndSetScoreDoesNot) {
    Json missions = Json::array();
    // The list is filled from the enum's own entries, so a mission type added later is included
    // without changing this test.
    for (const auto& [type, name] : engine::EnumNames<MissionType>::entries) {
        missions.push_back(name);
    }
    GameController* game = Boot(
        Json::object(), true,
        Json::array(
            {{{"name", "AssetController"}, {"components", {{{"type", "AssetController"}}}}},
             {{"name", "MissionController"},
              {"components",
               {{{"type", "MissionController"}, {"_scoreMissionTypeGroupList", missions}}}}}}));
    // These two checks guard the numbers below: index 0 of the counter array has to be the current
    // mission, and its goal has to lie above 5 so that the test does not complete it.
    ASSERT_EQ(MissionController::Instance()->CurrentMissionType(), MissionType::Mission1);
    ASSERT_GT(MissionController::Instance()->CurrentMissionData()->MaxCounter, 5);

    // The score becomes 3 without the mission noticing, and without a mission change nothing is
    // saved.
    game->SetScore(3, 0.0f);
    EXPECT_EQ(Record().MissionCounterArray[0], 0);
    EXPECT_EQ(File()["Score"], 0);

    // The counter jumps from 0 to 5, not to 2: the mission takes the whole score, 3 + 2, and not
    // just the amount added.
    game->AddScore(2, 0.0f);
    EXPECT_EQ(Record().MissionCounterArray[0], 5);
    // The mission's save writes the score along with it.
    EXPECT_EQ(File()["MissionCounterArray"][0], 5);
    EXPECT_EQ(File()["Score"], 5);
}

TEST_F(GameControllerTest, ChangesWithoutCountersOnScreenStillReachTheRecord) {
    GameController* game = Boot(Json::object(), false);
    // Neither view is set on the controller, so both calls have to pass over the display and still
    // do the rest: coins go to the record and the file, the score to the record.
    game->AddCoin(12, 0.5f);
    game->AddScore(7, 0.5f);
    EXPECT_EQ(File()["Coin"], 12);
    EXPECT_EQ(Record().Score, 7);
    // The labels keep their starting text because nothing connects them to the controller.
    EXPECT_EQ(coinLabel->text(), "0");
    EXPECT_EQ(scoreLabel->text(), "0");
}

TEST_F(GameControllerTest, NumbersAreGroupedByThousandsWithTheDeviceSeparator) {
    struct Case {
        const char* separator;
        int64_t number;
        const char* expected;
    };
    // The minus sign is not a digit: -999 gets no separator and -100000 gets none right after the
    // sign. The smallest 64-bit value has no positive counterpart, so the digits cannot be had by
    // simply negating the number. The non-breaking space takes more than one byte in UTF-8, so the
    // separator has to be handled as a string. An empty separator falls back to the comma.
    const std::vector<Case> cases = {
        {",", 0, "0"},
        {",", 999, "999"},
        {",", 1000, "1,000"},
        {",", 1234567, "1,234,567"},
        {",", -999, "-999"},
        {",", -1234, "-1,234"},
        {",", -100000, "-100,000"},
        {",", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
        {".", 1234567, "1.234.567"},
        {"\u00a0", 12345, "12\u00a0345"},
        {"", 12345, "12,345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("separator '") + c.separator + "', " + std::to_string(c.number));
        engine::Device::OverrideGroupingSeparator(c.separator);
        EXPECT_EQ(GameController::NumberToStringCommaNumber(c.number), c.expected);
    }
}

TEST_F(GameControllerTest, StoreLinksFromTheSettingsAreNormalisedOnceTheyLoad) {
    struct Case {
        const char* name;
        const char* ios;
        const char* expectedIOS;
    };
    // White space is removed wherever it stands, even inside the address. The marker ?mt=8 then
    // goes in front of a campaign parameter, or at the end when the link has no parameters. A link
    // that already carries the marker, or has only other parameters, stays as it is, and an empty
    // link stays empty.
    const std::vector<Case> cases = {
        {"campaign parameter", "https://apps.apple.com/app/id42&utm_campaign=x&ct=y",
         "https://apps.apple.com/app/id42?mt=8&utm_campaign=x&ct=y"},
        {"no parameter", "https://apps.apple.com/app/id42", "https://apps.apple.com/app/id42?mt=8"},
        {"marker already there", "https://apps.apple.com/app/id42?mt=8&utm_campaign=x",
         "https://apps.apple.com/app/id42?mt=8&utm_campaign=x"},
        {"other parameters only", "https://apps.apple.com/app/id42?a=1&b=2",
         "https://apps.apple.com/app/id42?a=1&b=2"},
        {"two campaigns", "https://x/id42&utm_campaign=a&utm_campaign=b",
         "https://x/id42?mt=8&utm_campaign=a?mt=8&utm_campaign=b"},
        {"white space", " https://apps.apple.com/app/\tid42\n",
         "https://apps.apple.com/app/id42?mt=8"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The settings have to be in place before Boot, because the controller takes its links
        // from them while it starts.
        engine::Settings::Override(
            {{"store",
              {{"androidStorePage", " https://play.google.com/store/apps/details?id= com.k.d "},
               {"iosStorePage", c.ios},
               {"iosAppId", " 12 34\t56 "}}},
             {"currency", {{"name", "Coin"}, {"color", "#FFD700FF"}}}});
        GameController* game = Boot();
        EXPECT_EQ(game->IOSURL(), c.expectedIOS);
        EXPECT_EQ(game->AndroidURL(), "https://play.google.com/store/apps/details?id=com.k.d");
        EXPECT_EQ(game->AppleID(), "123456");
    }
}

// There is no override here, so the values come from the settings the game ships with. The checks
// ask only for properties, such as an openable link, so the values can be edited without touching
// this test.
TEST_F(GameControllerTest, ShippedSettingsGiveOpenableStoreLinksAndTheCurrency) {
    GameController* game = Boot();
    EXPECT_TRUE(engine::Application::IsOpenableURL(game->AndroidURL())) << game->AndroidURL();
    EXPECT_TRUE(engine::Application::IsOpenableURL(game->IOSURL())) << game->IOSURL();
    EXPECT_NE(game->IOSURL().find("mt=8"), std::string::npos);
    EXPECT_FALSE(game->AppleID().empty());
    EXPECT_FALSE(game->CurrencyName().empty());
    // White is what the controller keeps when no colour could be read, so any other colour shows
    // that the setting was used. A currency that is meant to be white would fail here.
    EXPECT_NE(game->CurrencyColor(), engine::Color::white());
}

TEST_F(GameControllerTest, MalformedCurrencyColourIsADataErrorNamingFileAndKey) {
    engine::Settings::Override({{"currency", {{"name", "Coin"}, {"color", "gold"}}}});
    std::vector<std::string> errors;
    // The listener has to be added before Boot, since the error is reported while the controller
    // starts. Other log types are passed over, so ordinary messages do not disturb the count.
    engine::Application::AddLogListener(
        [&errors](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
    GameController* game = Boot();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 looks only at the start of the text, so this checks the prefix with
    // file and key and leaves the rest of the wording free.
    EXPECT_EQ(errors[0].rfind("settings.json: currency.color: ", 0), 0u) << errors[0];
    // Quitting is only requested, not carried out on the spot, so the controller can still be
    // examined afterwards.
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 1) << "a data error is a failure";
    EXPECT_EQ(game->CurrencyColor(), engine::Color::white());
}

TEST_F(GameControllerTest, RateGameOpensTheStorePageOfTheRunEnvironment) {
    const std::string android = "https://play.google.com/store/apps/details?id=com.k.d";
    const std::string ios = "https://apps.apple.com/app/id42?mt=8";
    // Only the iPhone case leads to the iOS page, with the review action added. It can be joined
    // with & because the link already has its ? from mt=8. The other three, desktop included, go
    // to the Android page.
    const std::vector<std::pair<engine::RuntimePlatform, std::string>> cases = {
        {engine::RuntimePlatform::Android, android},
        {engine::RuntimePlatform::WindowsEditor, android},
        {engine::RuntimePlatform::IPhonePlayer, ios + "&action=write-review"},
        {engine::RuntimePlatform::Desktop, android},
    };
    for (const auto& [platform, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(platform));
        Restart();
        engine::Settings::Override(
            {{"store",
              {{"androidStorePage", android}, {"iosStorePage", ios}, {"iosAppId", "42"}}}});
        // The platform is set after Restart, so that the reset cannot undo it, and before the
        // controller starts.
        engine::Application::SetPlatform(platform);
        Boot(Json::object(), true,
             Json::array(
                 {{{"name", "AudioController"}, {"components", {{{"type", "AudioController"}}}}}}))
            ->RateGame();
        EXPECT_EQ(engine::Application::lastOpenedURL(), expected);
    }
    // The last case leaves the platform on Desktop; it is set back so that later tests do not
    // inherit it.
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
}

TEST_F(GameControllerTest, EditingToolChecksLogAnEmptyStoreLinkAndOpenASetOne) {
    engine::Settings::Override({{"store", {{"androidStorePage", ""}, {"iosStorePage", ""}}}});
    GameController* game = Boot();
    game->TestAndroidURL();
    game->TestIOSURL();
    // An empty link must not reach the platform at all; the two calls leave only their messages in
    // the log.
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
    const std::string log = Read(_saveDir / "Debug.dat");
    EXPECT_NE(log.find("Build Error - Android store page URL not setup properly.\nWill fail "
                       "android publish build."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Build Error - iOS store page URL not setup properly.\nWill fail iOS "
                       "publish build."),
              std::string::npos)
        << log;

    // The setters take effect at once: the same controller, without a restart, now opens the new
    // address where it logged an error before.
    game->set_AndroidURL("https://example.com/a");
    game->TestAndroidURL();
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/a");
    game->set_IOSURL("https://example.com/i");
    game->TestIOSURL();
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/i");
}

// The frame counts assume 60 frames a second. A 0.5 s shake ends around frame 30, so the checks
// stand at frames 29 and 31 and do not depend on rounding in frame 30 itself.
TEST_F(GameControllerTest, ShakeRequestedDuringAShakeIsDroppedAndTheFirstKeepsItsLength) {
    GameController* game = Boot();
    engine::Transform* camera = engine::Camera::main()->transform();
    const engine::Vector3 rest = camera->position();

    game->ShakeCamera(0.5f, 1.0f, 10, 90.0f);
    Step(6); // 0.1 s
    EXPECT_NE(camera->position(), rest);
    game->ShakeCamera(0.5f, 1.0f, 10, 90.0f);
    // A count of 1 shows that the second request was neither started beside the first nor queued
    // behind it.
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 1u);

    Step(23); // 0.483 s
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 1u);
    Step(2); // 0.517 s: a second shake would run until 0.6 s
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
    // The camera has to return to exactly where it was; any remainder would add up and let the
    // view drift over many shakes.
    EXPECT_EQ(camera->position(), rest);

    // Once the first shake has ended, a new request is accepted again.
    game->ShakeCamera(0.5f, 1.0f, 10, 90.0f);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 1u);
}

// A shake in progress blocks further ones. If that block were lifted only when a shake runs to its
// end, losing the camera halfway would keep it in place for good.
TEST_F(GameControllerTest, ShakeWhoseCameraIsDestroyedDoesNotBlockTheNextOne) {
    GameController* game = Boot();
    game->ShakeCamera(0.5f, 1.0f, 10, 90.0f);
    Step(3);
    engine::Destroy(engine::Camera::main()->gameObject());
    // These frames let the destruction take effect and the tween of the lost camera drop out. At
    // about 0.08 s the shake is far from its normal end, so its length cannot explain the count of
    // 0.
    Step(2);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);

    engine::GameObject* camera = engine::GameObject::Create("New Camera");
    // The replacement needs the tag to be found as the main camera.
    camera->set_tag("MainCamera");
    camera->AddComponent<engine::Camera>();
    game->ShakeCamera(0.5f, 1.0f, 10, 90.0f);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 1u);
}

TEST_F(GameControllerTest, VibrateFollowsTheVibrationOption) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        Restart();
        GameController* game = Boot();
        Record().VibrateEnabled = enabled;
        // The count is a running total that earlier cases also add to, so only the difference says
        // something about this call.
        const uint64_t before = engine::Device::vibrationCount();
        game->Vibrate();
        EXPECT_EQ(engine::Device::vibrationCount() - before, enabled ? 1u : 0u);
    }
}

TEST_F(GameControllerTest, PauseFreezesGameTimeAndResumeRestoresIt) {
    GameController* game = Boot();
    game->PauseGame();
    // The frame delta is worked out when a frame runs, so a step is needed before the pause shows
    // in it. Frames themselves still run while game time stands still.
    Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    game->ResumeGame();
    Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GT(engine::Time::deltaTime(), 0.0f);
}

TEST_F(GameControllerTest, FrameRateCapAndMultiTouchAreAppliedBeforeTheFirstFrame) {
    struct Case {
        const char* frameRate;
        bool multiTouch;
        int expectedFrameRate;
        int expectedVSync;
    };
    // Uncapped leaves the engine's own values (-1 and 1 after a reset).
    const std::vector<Case> cases = {
        {"SixtyFramesPerSecond", true, 60, 0},
        {"ThirtyFramesPerSecond", false, 30, 2},
        {"Uncapped", false, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameRate);
        Restart();
        // The input setting starts out as the opposite of the expected value, so the check passes
        // only if the controller really writes it, for false as well as for true.
        engine::Input::set_multiTouchEnabled(!c.multiTouch);
        Boot({{"_targetFrameRate", c.frameRate}, {"_multiTouchEnabled", c.multiTouch}});
        EXPECT_EQ(engine::Application::targetFrameRate(), c.expectedFrameRate);
        EXPECT_EQ(engine::Device::vSyncCount(), c.expectedVSync);
        EXPECT_EQ(engine::Input::multiTouchEnabled(), c.multiTouch);
    }
}

// The first half leaves the fields out and sees the controller's own defaults. The second boots a
// new scene that names another build type, which has to win over the default.
TEST_F(GameControllerTest, DefaultsAreAPublishBuildAtSixtyFramesUnlessTheSceneSaysOtherwise) {
    GameController* game = Boot();
    EXPECT_EQ(game->Build(), GameController::BuildType::PublishBuild);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());

    Restart();
    EXPECT_EQ(Boot({{"_buildType", "DebugBuild"}})->Build(), GameController::BuildType::DebugBuild);
}

} // namespace
