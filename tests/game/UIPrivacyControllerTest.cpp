// The age gate on the shipped form: its checks and corrections, the range of a date of birth
// around the birthdays, the range held until a new answer, an under-13 answer silencing
// analytics and asking for child-directed ads, the debug range, the hiding components and the
// privacy-policy link.
#include "game/privacy/UIPrivacyController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/MenuScene.h"
#include "fixtures/SceneJson.h"
#include "game/core/GameController.h"
#include "game/debug/Debug.h"
#include "game/marketing/AdController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/privacy/ObjectDisabledNotOnIOS.h"
#include "game/privacy/ObjectDisabledOnUnderAge.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace {

using Json = nlohmann::json;
using AgeRange = UIPrivacyController::AgeRangeType;
using UIType = UIController::UIType;
using namespace std::chrono;

// The fixture's default for today. The birth dates in the tables lie around it: on this day
// someone born 15 June 2013 has just turned 13, and someone born a day later is still 12.
constexpr year_month_day June15{year{2026}, month{6}, day{15}};

// A test calls Start to build the menu scene with a stored answer, then Enter to fill in the form,
// and reads the result from the gate, the record, the event outbox or the next ad request. The
// clock is replaced through AdController, so the form and the age sum see a fixed date instead of
// the machine's.
class UIPrivacyControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Settings::Override(Json::object());
        SetToday(June15);
    }
    // The clock, debug range, platform and settings are static state that outlives the scene. Each
    // is put back here, or a later test would run with this one's values.
    void TearDown() override {
        AdController::OverrideLocalNow({});
        UIPrivacyController::SetDebugAgeRangeType(AgeRange::EighteenAndOlder);
        engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
        EngineFixture::TearDown();
        engine::Settings::Reset();
        Debug::ForgetDebugFileForTests();
    }
    static void SetToday(year_month_day date) {
        // Days since 1970 times 86400, plus twelve hours. 15 June 2026 is day 20619, which gives
        // 1,781,524,800. Noon keeps the moment well away from both midnights, so the calendar day
        // is unambiguous.
        const int64_t noon = sys_days{date}.time_since_epoch().count() * 86400 + 12 * 3600;
        // The number is captured by value because the clock function is called long after SetToday
        // has returned.
        AdController::OverrideLocalNow([noon] { return noon; });
    }
    // The menu scene with the shipped form, and the gate wired as the game scene wires it.
    static Json Scene(bool withGate = true) {
        Json scene = MenuScene::Scene();
        for (Json& object : scene["objects"]) {
            if (object["name"] == "UI") {
                // The form comes in by include, so the tests run on the shipped layout and its
                // bindings and not on a copy that could drift from it.
                object["children"].push_back({{"include", "ui/Privacy"}});
            }
        }
        // Without the gate the scene can be used to write a record before any gate reads it, or to
        // add a gate by hand after the build type is set.
        if (withGate) {
            const Json game =
                engine::SceneFile::Read(engine::Application::dataPath() + "/scene/Game.json");
            for (const Json& object : game["objects"]) {
                // These objects are const, and operator[] on const JSON needs the key to exist.
                // value() copes with an object that has no name.
                if (object.value("name", "") == "UIPrivacyController") {
                    scene["objects"].push_back(object);
                }
            }
        }
        scene["objects"].push_back(SceneJson::Single("AdController"));
        scene["objects"].push_back(SceneJson::Single("AttributionController"));
        return scene;
    }
    // A program start on the same save folder, with this record's answer.
    void Start(AgeRange stored = AgeRange::None) {
        // The scene is built twice. The first build has no gate and serves to put the answer into
        // the save folder; the second reads that folder as a fresh program start would. Pointers
        // into the earlier scene must not be used after this call.
        engine::Loop::Reset();
        MenuScene::Build(_saveDir, Scene(false));
        SaveGameController* save = SaveGameController::Instance();
        save->SaveGameData().AgeRangeType = stored;
        // The record has to be written out before the reset, because the second build gets its
        // answer from the save folder. Flush is reached only if SaveGame succeeded.
        ASSERT_TRUE(save->SaveGame() && save->Flush());
        engine::Loop::Reset();
        MenuScene::Build(_saveDir, Scene());
        // One step lets the new gate start and take in the stored answer before the tests look at
        // it.
        Step();
        gate = UIPrivacyController::Instance();
        ASSERT_NE(gate, nullptr);
        for (engine::InputField* field :
             {gate->FormInUse().dayInputField, gate->FormInUse().yearInputField}) {
            // The form's own checks, whatever the fields let through.
            field->set_contentType(engine::InputField::ContentType::Standard);
            // With the limit lifted too, long texts such as 99999999999 reach the form's checks
            // whole.
            field->set_characterLimit(0);
        }
    }
    // The month picked (index, -1 for none), then day and year typed and their edits ended.
    void Enter(int monthIndex, const std::string& dayText, const std::string& yearText) const {
        const UIPrivacyController::Form form = gate->FormInUse();
        // The cases of a table share one form, so the month of the case before must be cleared,
        // caption included. With an index of -1 nothing is picked afterwards and the month counts
        // as missing.
        form.monthDropdown->ClearSelection();
        form.monthText->set_text(UIPrivacyController::MonthCaption);
        if (monthIndex >= 0) {
            form.monthDropdown->set_value(monthIndex); // bound to MonthTextOnValidate
        }
        // Both texts are set silently before either check runs. The day check therefore sees the
        // new year: 30 February becomes 29 with 2004 and 28 with 2003, whatever year the previous
        // case left.
        form.dayInputField->SetTextWithoutNotify(dayText);
        form.yearInputField->SetTextWithoutNotify(yearText);
        // Ending an edit is played by calling the handlers directly, the day first and then the
        // year.
        gate->DayTextOnValidate();
        gate->YearTextOnValidate();
    }
    bool SubmitEnabled() const { return gate->FormInUse().submitButton->interactable(); }
    // Returns the live record of the current scene by reference. After a Start it must be fetched
    // again.
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    static size_t Events() { return AnalyticsController::Instance()->Outbox()->size(); }

    // Belongs to the scene, not to the fixture. Null until Start, which points it at the new gate
    // on each call.
    UIPrivacyController* gate = nullptr;
};

} // namespace

// Correcting and refusing are separate outcomes here. A day or year out of range is rewritten to
// the nearest allowed one, while a missing part, a text that is no number or a date still to come
// leaves the text alone and keeps the button off.
TEST_F(UIPrivacyControllerTest, FormChecksDaysPerMonthLeapYearsFutureDatesAndWholeNumbers) {
    Start();
    ASSERT_TRUE(gate->PrivacyDisplayed());
    EXPECT_EQ(gate->FormInUse().productNameText->text(), engine::Application::productName());
    EXPECT_FALSE(SubmitEnabled());
    // dayAfter and yearAfter are the field texts once the checks have run; submit is the state of
    // the button after them.
    struct Case {
        int month; // drop-down index, -1: none picked
        const char* day;
        const char* year;
        const char* dayAfter;
        const char* yearAfter;
        bool submit;
    };
    // Today is 15 June 2026.
    const Case cases[] = {
        {0, "15", "1990", "15", "1990", true},   // January is a pick like any other
        {3, "31", "2000", "30", "2000", true},   // April has 30 days
        {2, "45", "2000", "31", "2000", true},   // March has 31
        {4, "0", "2000", "1", "2000", true},     // the check runs on the corrected day
        {4, "-3", "2000", "1", "2000", true},    //
        {1, "30", "2004", "29", "2004", true},   // leap year
        {1, "30", "2003", "28", "2003", true},   //
        {1, "29", "2000", "29", "2000", true},   //
        {1, "30", "", "28", "", false},          // no year yet: 28, and nothing to submit
        {1, "29", "1900", "28", "1900", true},   // 1900 is no leap year
        {-1, "10", "2000", "10", "2000", false}, // the caption still reads "Month"
        {5, "", "2000", "", "2000", false},      //
        {5, "1x", "2000", "1x", "2000", false},  // not whole numbers
        {5, "12", "19a0", "12", "19a0", false},  //
        {5, "12", "99999999999", "12", "99999999999", false},
        {6, "4", "1850", "4", "1900", true},     // before 1900
        {4, "10", "2031", "10", "2026", true},   // after this year: this year
        {11, "10", "2031", "10", "2026", false}, // ... and December is still to come
        {5, "15", "2026", "15", "2026", true},   // born today
        {5, "16", "2026", "16", "2026", false},  // tomorrow
    };
    // The last rows show how the two steps combine. 10 December 2031 has its year lowered to 2026,
    // but that day is still after 15 June 2026, so the button stays off. 10 May 2031 is lowered in
    // the same way and is already past, so it can be submitted.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + " " + c.day + " " + c.year);
        Enter(c.month, c.day, c.year);
        const UIPrivacyController::Form form = gate->FormInUse();
        EXPECT_EQ(form.dayInputField->text(), c.dayAfter);
        EXPECT_EQ(form.yearInputField->text(), c.yearAfter);
        EXPECT_EQ(SubmitEnabled(), c.submit);
    }

    // The month here runs from 1 to 12, unlike the drop-down index in Case: February is 2 here and
    // 1 there.
    struct Direct {
        int month;
        const char* day;
        const char* year;
        bool valid;
    };
    // Calling the check directly shows its plain answer, with no correction in between. 29
    // February is refused for 1900, yet accepted for 1800 and for a year that is not a number.
    for (const Direct& c : {Direct{2, "29", "1900", false}, Direct{2, "29", "2000", true},
                            Direct{2, "29", "1800", true}, Direct{2, "29", "abc", true},
                            Direct{9, "31", "2000", false}, Direct{12, "31", "2000", true},
                            Direct{1, "32", "2000", false}, Direct{1, "0", "2000", false}}) {
        SCOPED_TRACE(std::to_string(c.month) + " " + c.day + " " + c.year);
        EXPECT_EQ(UIPrivacyController::ValidDay(c.month, c.day, c.year), c.valid);
    }
}

// The age is the difference in years, less one while this year's birthday is still ahead.
TEST_F(UIPrivacyControllerTest, TheRangeCountsWholeYearsFromTheBirthday) {
    struct Case {
        year_month_day birth;
        year_month_day today;
        AgeRange range;
    };
    // The rows come mostly in pairs on either side of a limit. Someone born on 29 February 2008 is
    // still 17 on 28 February 2026 and becomes 18 on 1 March.
    const Case cases[] = {
        {{year{2013}, month{6}, day{16}}, June15, AgeRange::YoungerThanThirteen},
        {{year{2013}, month{6}, day{15}}, June15, AgeRange::ThirteenToSeventeen},
        {{year{2008}, month{6}, day{16}}, June15, AgeRange::ThirteenToSeventeen},
        {{year{2008}, month{6}, day{15}}, June15, AgeRange::EighteenAndOlder},
        // Twelve on New Year's Day, though born 13 calendar years before.
        {{year{2013}, month{12}, day{31}},
         {year{2026}, month{1}, day{1}},
         AgeRange::YoungerThanThirteen},
        {{year{2013}, month{12}, day{31}},
         {year{2026}, month{12}, day{31}},
         AgeRange::ThirteenToSeventeen},
        {{year{2008}, month{2}, day{29}},
         {year{2026}, month{2}, day{28}},
         AgeRange::ThirteenToSeventeen},
        {{year{2008}, month{2}, day{29}},
         {year{2026}, month{3}, day{1}},
         AgeRange::EighteenAndOlder},
        {{year{2026}, month{1}, day{1}}, June15, AgeRange::YoungerThanThirteen},
    };
    for (const Case& c : cases) {
        // Labels a failure with the birth date as one number, such as 20130616. A chrono month or
        // day converts explicitly to unsigned, hence the double cast.
        SCOPED_TRACE(static_cast<int>(c.birth.year()) * 10000 +
                     static_cast<int>(static_cast<unsigned>(c.birth.month())) * 100 +
                     static_cast<int>(static_cast<unsigned>(c.birth.day())));
        EXPECT_EQ(UIPrivacyController::AgeRangeOn(c.birth, c.today), c.range);
    }

    // Through the form on New Year's Day: the 31 December case is a child.
    SetToday({year{2026}, month{1}, day{1}});
    Start();
    // Index 11 is December. 2026 less 2013 is 13, but the birthday is 364 days away, so the age is
    // 12.
    Enter(11, "31", "2013");
    ASSERT_TRUE(SubmitEnabled());
    gate->SubmitPrivacy();
    EXPECT_EQ(gate->AgeRange(), AgeRange::YoungerThanThirteen);
}

TEST_F(UIPrivacyControllerTest, AnUnderThirteenAnswerSilencesAnalyticsAndAsksForChildAds) {
    Start();
    EXPECT_EQ(UIController::Instance()->ActiveUI(), UIType::Display); // no first screen yet
    AnalyticsController::Instance()->CustomEvent("UIGame");           // unanswered: recorded
    // This one event is the baseline. The same count further down proves that nothing was added
    // after the answer.
    ASSERT_EQ(Events(), 1u);
    engine::GameObject* facebook = MenuScene::Find("UI/Credits/Panel/Card/Facebook");
    // Makes sure the shipped layout carries the component, so that the link disappearing later can
    // be put down to it.
    ASSERT_NE(facebook->GetComponent<ObjectDisabledOnUnderAge>(), nullptr);

    // Index 2 is March; born on 1 March 2016, the player is 10 on the fixture's day.
    Enter(2, "1", "2016");
    ASSERT_TRUE(SubmitEnabled());
    // Pressing through onClick also tests the binding in the layout, which a direct call to
    // SubmitPrivacy would pass by.
    gate->FormInUse().submitButton->onClick().Invoke(*gate->FormInUse().submitButton);

    EXPECT_EQ(gate->AgeRange(), AgeRange::YoungerThanThirteen);
    EXPECT_FALSE(gate->PrivacyDisplayed());
    EXPECT_EQ(UIController::Instance()->ActiveUI(), UIType::MainMenu);
    // The link goes in the running scene, without a new start.
    EXPECT_FALSE(facebook->activeSelf());
    ASSERT_TRUE(SaveGameController::Instance()->Flush());
    EXPECT_EQ(Record().AgeRangeType, AgeRange::YoungerThanThirteen);
    for (const char* name : {"GameFirstPlay", "UIGame", "UIShop", "UIGameOver"}) {
        AnalyticsController::Instance()->CustomEvent(name);
    }
    // Four more events were sent and none was recorded, while the one from before the answer is
    // still there.
    EXPECT_EQ(Events(), 1u);
    const AdController::AdRequest request = AdController::BuildRequest();
    EXPECT_TRUE(request.TagForChildDirectedTreatment);
    EXPECT_EQ(request.Extras,
              (AdController::AdRequest::ExtraList{{"max_ad_content_rating", "PG"}}));

    // The next start takes the stored answer without asking.
    Start(Record().AgeRangeType);
    // The range was passed to Start by value, so it survived the reset of the scene it came from.
    EXPECT_FALSE(gate->PrivacyDisplayed());
    EXPECT_EQ(gate->AgeRange(), AgeRange::YoungerThanThirteen);
    EXPECT_EQ(UIController::Instance()->ActiveUI(), UIType::MainMenu);
    // Looked up afresh because the facebook pointer above belongs to the scene that was reset.
    EXPECT_FALSE(MenuScene::Find("UI/Credits/Panel/Card/Facebook")->activeSelf());
}

// The gate keeps its own copy of the range. Analytics and ads follow that copy, so clearing the
// record in mid-session does not lift the restrictions for a child.
TEST_F(UIPrivacyControllerTest, TheRangeInForceHoldsUntilANewAnswer) {
    Start(AgeRange::YoungerThanThirteen);
    // Taken after Start, so the comparison does not depend on how many events a start records by
    // itself.
    const size_t before = Events();
    Record().ResetGame();
    SaveGameController::Instance()->SaveGame();
    ASSERT_EQ(Record().AgeRangeType, AgeRange::None);

    EXPECT_EQ(gate->AgeRange(), AgeRange::YoungerThanThirteen);
    AnalyticsController::Instance()->CustomEvent("UIGame");
    EXPECT_EQ(Events(), before);
    EXPECT_TRUE(AdController::BuildRequest().TagForChildDirectedTreatment);

    // The reset asks again at the next start.
    Start(Record().AgeRangeType);
    EXPECT_TRUE(gate->PrivacyDisplayed());
    EXPECT_EQ(gate->AgeRange(), AgeRange::None);
}

TEST_F(UIPrivacyControllerTest, DebugAndQaBuildsUseTheDebugRangeInsteadOfTheStoredOne) {
    struct Case {
        GameController::BuildType build;
        AgeRange debugRange;
        AgeRange stored;
        AgeRange range;
    };
    // A publish build ignores the debug range. The QA row stores no answer at all, yet gets a
    // range and is not asked.
    const Case cases[] = {
        {GameController::BuildType::PublishBuild, AgeRange::YoungerThanThirteen,
         AgeRange::ThirteenToSeventeen, AgeRange::ThirteenToSeventeen},
        {GameController::BuildType::QABuild, AgeRange::EighteenAndOlder, AgeRange::None,
         AgeRange::EighteenAndOlder},
        {GameController::BuildType::DebugBuild, AgeRange::YoungerThanThirteen,
         AgeRange::EighteenAndOlder, AgeRange::YoungerThanThirteen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToName(c.build));
        engine::Loop::Reset();
        MenuScene::Build(_saveDir, Scene(false));
        Record().AgeRangeType = c.stored;
        // Build type and debug range are both set before the gate exists, so they are in place
        // when it starts. That is why this test adds the gate by hand.
        GameController::Instance()->set_Build(c.build);
        UIPrivacyController::SetDebugAgeRangeType(c.debugRange);
        auto* created =
            engine::GameObject::Create("UIPrivacyController")->AddComponent<UIPrivacyController>();
        Step();
        EXPECT_EQ(created->AgeRange(), c.range);
        EXPECT_EQ(UIController::Instance()->ActiveUI(), UIType::MainMenu);
    }
}

TEST_F(UIPrivacyControllerTest, HidingComponentsFollowThePlatformAndTheRange) {
    for (auto platform :
         {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        // The platform must be set first: the component acts as soon as it is added, and the check
        // below comes without a step in between.
        engine::Application::SetPlatform(platform);
        engine::GameObject* object = engine::GameObject::Create("IOSOnly");
        object->AddComponent<ObjectDisabledNotOnIOS>();
        const bool ios = platform == engine::RuntimePlatform::IPhonePlayer;
        EXPECT_EQ(object->activeSelf(), ios);
        // Switching the object on again must not bring it back on the wrong platform.
        object->SetActive(true);
        EXPECT_EQ(object->activeSelf(), ios);
    }

    // The range is known only once a gate has started, so unlike the platform check this component
    // waits for the object's first frame.
    Start(AgeRange::YoungerThanThirteen);
    engine::GameObject* object = engine::GameObject::Create("ForThirteenAndOlder");
    object->AddComponent<ObjectDisabledOnUnderAge>();
    EXPECT_TRUE(object->activeSelf()); // nothing at creation
    Step();
    EXPECT_FALSE(object->activeSelf()); // before its first frame
    object->SetActive(true);
    EXPECT_FALSE(object->activeSelf()); // and whenever enabled
}

TEST_F(UIPrivacyControllerTest, ThePrivacyLinkOpensTheMakersPolicyPageOnlyAtAnOpenableAddress) {
    Start();
    // Set after Start, which shows that the address is read when the link is pressed and not when
    // the scene is built.
    engine::Settings::Override({{"maker", {{"gamesSite", "https://games.example"}}}});
    gate->KestrunPrivacyPolicyURL();
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://games.example/privacy");

    // Forgets the address opened above; otherwise a refused link could not be told from the
    // earlier one.
    engine::Application::Reset();
    engine::Settings::Override({{"maker", {{"gamesSite", "javascript:alert(1)//"}}}});
    gate->KestrunPrivacyPolicyURL();
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
}
