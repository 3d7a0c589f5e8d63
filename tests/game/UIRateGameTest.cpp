// Rate prompt: when a game over may show it (from the fifth run on, never for young players,
// not while postponed), the star slider's table, and what submitting and declining open and store.
#include "game/ui/UIRateGame.h"

#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/AgeGate.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SceneJson.h"
#include "fixtures/StandInScreen.h"
#include "game/core/GameController.h"
#include "game/marketing/AdController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/util/ColorExtension.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;
using AgeRange = UIPrivacyController::AgeRangeType;

// A fixed local moment, in seconds as the ads' clock counts them.
constexpr int64_t Now = 1'800'000'000;
// The same moment in the unit of the record's show time: ticks of 100 nanoseconds, ten million to
// a second, with the large constant moving the start from 1970 back to year 1. It comes to
// 639,355,968,000,000,000.
constexpr int64_t NowTicks = 621'355'968'000'000'000 + Now * 10'000'000;

// The scene holds the controllers, a reduced UI and the shipped prompt. Tests move the run
// counter, the record and the clock, then read which screen is active and which address was opened
// last.
class UIRateGameTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdController::OverrideLocalNow([] { return Now; });
        // The blanks around the mail address are deliberate: the expected links have them trimmed.
        // The iOS page already has a query, so anything added to it must follow an ampersand.
        engine::Settings::Override({{"store",
                                     {{"androidStorePage", "https://play.example/deepshot"},
                                      {"iosStorePage", "https://apps.example/app?mt=8"}}},
                                    {"feedback", {{"address", " help@example.com "}}}});
        // The shipped layout of the prompt, with its bindings.
        Json rate = engine::SceneFile::Read(engine::Application::dataPath() +
                                            "/scene/parts/ui/RateGame.json")["objects"][0];
        // The UI is cut down to the screens that the prompt appears over or returns to. The paths
        // given to UIController must match the names of the children below.
        Json ui = {{"name", "UI"},
                   {"rect", true},
                   {"components",
                    {{{"type", "UIController"},
                      {"_uiBackgroundGO", "UI/Background"},
                      {"_uiGame", "UI/Game"},
                      {"_uiGameOver", "UI/GameOver"},
                      {"_uiRateGame", "UI/RateGame"}}}},
                   {"children",
                    {{{"name", "Background"},
                      {"rect", true},
                      {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}},
                     SceneJson::Screen("Game", {{"type", "StandInScreen"}}),
                     SceneJson::Screen("GameOver", {{"type", "UIGameOver"}}),
                     rate}}};
        Json objects = {SceneJson::Single("SaveGameController"),
                        SceneJson::Single("UIPrivacyController"),
                        SceneJson::Single("GameController"), ui};
        engine::SceneFile::Build(SceneJson::WithStandInScreens({{"objects", objects}}),
                                 "UIRateGameTest");
        // The components get their first step before the tests look them up and use them.
        Step();
        controller = UIController::Instance();
        rateGame = engine::ObjectStore::Find("RateGame")->GetComponent<UIRateGame>();
    }
    void TearDown() override {
        AdController::OverrideLocalNow({});
        engine::Settings::Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
        EngineFixture::TearDown();
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // Adds to the runs already counted, so a test that needs an exact number resets the counters
    // first.
    static void StartRuns(int n) {
        for (int i = 0; i < n; ++i) {
            GameController::Instance()->IncrementGamePlayCounter();
        }
    }
    // A run ends on the game-over screen; true when the prompt opened over it.
    bool GameOverOpensPrompt() {
        // Each call leaves the game screen active, ready for the next run.
        controller->PushUI(UIType::Game);
        controller->DisplayUIGameOver();
        const bool opened = controller->ActiveUI() == UIType::RateGame;
        if (opened) {
            // Hiding is neither yes nor no: the prompt stays enabled and is not postponed, so the
            // next game over may show it again.
            controller->UIHide();
        }
        EXPECT_EQ(controller->ActiveUI(), UIType::GameOver);
        controller->DisplayUIGame();
        return opened;
    }
    // Goes through the slider's value, so the prompt reacts as it would to a finger.
    void Slide(float value) { rateGame->StarSlider()->set_value(value); }

    UIController* controller = nullptr;
    UIRateGame* rateGame = nullptr;
};

TEST_F(UIRateGameTest, CanDisplayNeedsEnabledOldEnoughNotPostponedAndMoreThanFourRuns) {
    struct Case {
        const char* name;
        bool enabled;
        AgeRange age;
        int64_t nextShowMinutesFromNow;
        int runs;
        bool expected;
    };
    // Each refused row breaks a single condition and meets the others; nine runs, for instance,
    // rule out the run count as the cause.
    const Case cases[] = {
        {"fresh record, fifth run", true, AgeRange::None, -1, 5, true},
        {"fourth run", true, AgeRange::EighteenAndOlder, -1, 4, false},
        {"answered already", false, AgeRange::EighteenAndOlder, -1, 9, false},
        {"under 13", true, AgeRange::YoungerThanThirteen, -1, 9, false},
        {"13 to 17", true, AgeRange::ThirteenToSeventeen, -1, 9, true},
        {"postponed a minute more", true, AgeRange::None, 1, 9, false},
        {"postponement just over", true, AgeRange::None, 0, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter carries over from row to row and would otherwise pass the limit by itself.
        GameController::Instance()->ResetGameCounters();
        StartRuns(c.runs);
        Record().UIRateGameEnabled = c.enabled;
        AgeGate::Restart(c.age);
        // An offset of 0 puts the show time at exactly now, which already counts as over. An
        // offset of 1 is still ahead and blocks the prompt.
        Record().UIRateGameNextShowTime =
            NowTicks + c.nextShowMinutesFromNow * UIRateGame::TicksPerMinute;
        EXPECT_EQ(UIRateGame::CanDisplay(), c.expected);
    }
}

TEST_F(UIRateGameTest, PromptOpensOverTheFifthGameOverAndLaterOnesUntilAnswered) {
    std::string opened;
    for (int run = 1; run <= 6; ++run) {
        StartRuns(1);
        // One letter per run, R where the prompt opened. The expected text reads as four runs
        // without it, then the fifth and the sixth with it.
        opened += GameOverOpensPrompt() ? "R" : "-";
    }
    EXPECT_EQ(opened, "----RR");
}

TEST_F(UIRateGameTest, SliderLightsStarsByTheTableAndSubmitFollowsIt) {
    struct Case {
        float value;
        int lit;
    };
    // The upper end of each step belongs to the lower count: 0.16 is still one star and 0.161 is
    // two. The values jump down as well as up, so stars must also go out again.
    const Case cases[] = {{0.5f, 3},   {0.001f, 0}, {0.0011f, 1}, {0.16f, 1},  {0.161f, 2},
                          {0.4f, 2},   {0.41f, 3},  {0.63f, 3},   {0.631f, 4}, {0.85f, 4},
                          {0.851f, 5}, {1.0f, 5},   {0.0f, 0}};
    const engine::Color lit = ColorExtension::HexToColor(UIRateGame::LitColorHex);
    const engine::Color unlit = ColorExtension::HexToColor(UIRateGame::UnlitColorHex);
    auto* submit = engine::ObjectStore::Find("Submit")->GetComponent<engine::Button>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Slide(c.value);
        // Checks the table by itself; the loop below checks that the prompt on screen follows it.
        EXPECT_EQ(UIRateGame::LitStarsFor(c.value), c.lit);
        for (int star = 0; star < UIRateGame::StarCount; ++star) {
            EXPECT_EQ(rateGame->StarEnabled(star), star < c.lit) << "star " << star;
            // Objects are named from Star1 to Star5 while the index runs from 0 to 4.
            auto* image = engine::ObjectStore::Find("Star" + std::to_string(star + 1))
                              ->GetComponent<engine::Image>();
            EXPECT_EQ(image->color(), star < c.lit ? lit : unlit) << "star " << star;
        }
        // With no star lit there is no rating to send, so the button is off and its text greyed.
        EXPECT_EQ(submit->interactable(), c.lit > 0);
        EXPECT_EQ(rateGame->SubmitText()->color(), c.lit > 0 ? lit : unlit);
    }
}

TEST_F(UIRateGameTest, SubmittingOpensStoreOrMailAndEndsThePromptForThisVersion) {
    struct Case {
        engine::RuntimePlatform platform;
        float value;
        std::string url;
    };
    const std::string mail = "mailto:help@example.com?subject=Deepshot%20Issue%20-%20";
    const std::string body = "&body=Please%20tell%20us%20your%20issue%3A%20";
    // The record carries the running version: every save writes it.
    const std::string version = engine::Application::version();
    // Three stars or more lead to the store, fewer to a mail. 0.5 lights three, 0.3 two and 0.1
    // one. The editor uses the Android page, and on Desktop the mail has an empty subject.
    const Case cases[] = {
        {engine::RuntimePlatform::Android, 0.5f, "https://play.example/deepshot"},
        {engine::RuntimePlatform::WindowsEditor, 1.0f, "https://play.example/deepshot"},
        {engine::RuntimePlatform::IPhonePlayer, 0.5f,
         "https://apps.example/app?mt=8&action=write-review"},
        {engine::RuntimePlatform::Android, 0.3f, mail + "Android%20V" + version + body},
        {engine::RuntimePlatform::IPhonePlayer, 0.1f, mail + "iOS%20V" + version + body},
        {engine::RuntimePlatform::Desktop, 0.1f, "mailto:help@example.com?subject=" + body},
    };
    // Enough runs for the prompt, so the refusal at the end of each case comes from the answer and
    // not from the counter.
    StartRuns(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::Application::SetPlatform(c.platform);
        // The submission of the case before switched the prompt off.
        Record().UIRateGameEnabled = true;
        // Gives the prompt a screen to return to once it closes.
        controller->PushUI(UIType::GameOver);
        controller->DisplayUIRateGame();
        ASSERT_EQ(controller->ActiveUI(), UIType::RateGame);
        Slide(c.value);
        rateGame->Yes();
        EXPECT_EQ(engine::Application::lastOpenedURL(), c.url);
        EXPECT_FALSE(Record().UIRateGameEnabled);
        EXPECT_EQ(controller->ActiveUI(), UIType::GameOver);
        // Every showing starts with no star lit and submitting off.
        EXPECT_EQ(rateGame->StarSlider()->value(), 0.0f);
        EXPECT_FALSE(rateGame->StarEnabled(0));
        EXPECT_FALSE(UIRateGame::CanDisplay());
    }
}

TEST_F(UIRateGameTest, DecliningPostponesThePromptByOneDay) {
    StartRuns(5);
    controller->PushUI(UIType::GameOver);
    controller->DisplayUIRateGame();
    rateGame->No();
    EXPECT_EQ(controller->ActiveUI(), UIType::GameOver);
    // 1440 minutes are one day, counted from the moment of declining.
    EXPECT_EQ(Record().UIRateGameNextShowTime, NowTicks + 1440 * UIRateGame::TicksPerMinute);
    // Declining moves the time and leaves the prompt enabled; submitting is what ends it.
    EXPECT_TRUE(Record().UIRateGameEnabled);

    // One second short of the day still blocks the prompt, and the full 24 hours release it.
    AdController::OverrideLocalNow([] { return Now + 24 * 3600 - 1; });
    EXPECT_FALSE(UIRateGame::CanDisplay());
    AdController::OverrideLocalNow([] { return Now + 24 * 3600; });
    EXPECT_TRUE(UIRateGame::CanDisplay());
}

// The functions under test are static and need no scene, hence no fixture.
TEST(UIRateGameMail, SubjectAndBodyArePercentEncodedSoTheyReachTheMailIntact) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Letters, digits and the signs - . _ ~ stay as they are. Other characters are encoded byte by
    // byte, so an accented e, two bytes in UTF-8, becomes %C3%A9. A space becomes %20 and not a
    // plus sign.
    const Case cases[] = {
        {"Deepshot Issue - Android V0.1.0", "Deepshot%20Issue%20-%20Android%20V0.1.0"},
        {"a&b=c?d#e+f", "a%26b%3Dc%3Fd%23e%2Bf"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"caf\xC3\xA9 ~_.", "caf%C3%A9%20~_."}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIRateGame::PercentEncode(c.text), c.encoded);
    }
    // Even a subject with a line break gives an address that can be opened, because the break is
    // encoded.
    EXPECT_TRUE(engine::Application::IsOpenableURL(
        UIRateGame::FeedbackMailURL("help@example.com", "x\r\ny", UIRateGame::FeedbackBody)));
}

} // namespace
