// Tutorial: when a run opens it, the page and indicator set-up for one and several pages, the
// page moves with their styles, and the page animations started and stopped by kind.
#include "game/ui/UITutorial.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SceneJson.h"
#include "fixtures/StandInScreen.h"
#include "game/core/GameController.h"
#include "game/presentation/UIRectScaleAnimator.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Each test builds a small UI scene from JSON, drives the tutorial or the UI controller through
// public calls, and reads the outcome back from the scene objects. Build has to run first, since
// it sets the two pointers that the helpers and tests use. Two helpers turn the indicators and the
// pages into short strings, so one comparison covers the whole row. This list is shared by both
// spy kinds, which keeps their calls in one order; Build empties it last, so calls made during
// set-up do not count.
std::vector<std::string> animationCalls;

// Stands in for two tween animator kinds: records which page's animator ran which operation.
template <int Kind> class SpyAnimator : public engine::Component {
public:
    void StartAnimation() { Record("Start"); }
    void StopAnimation() { Record("Stop"); }

private:
    // An entry is the operation, the kind number, a colon and the object's name: kind 2 started on
    // Deep gives "Start2:Deep".
    void Record(const char* op) const {
        animationCalls.push_back(std::string(op) + std::to_string(Kind) + ":" +
                                 gameObject()->name());
    }
};
using SpyAnimatorA = SpyAnimator<1>;
using SpyAnimatorB = SpyAnimator<2>;

} // namespace

// The unnamed namespace is closed for this, because a member of an engine template can be
// specialized only in a namespace that encloses it. The specialization must also come before the
// first use that would instantiate the general one.
template <>
void engine::ComponentRegistration<SpyAnimatorA>::Describe(TypeBuilder<SpyAnimatorA>& b) {
    b.EntryPoint("StartAnimation", &SpyAnimatorA::StartAnimation)
        .EntryPoint("StopAnimation", &SpyAnimatorA::StopAnimation);
}
DEEPSHOT_REGISTER(SpyAnimatorA);
template <>
void engine::ComponentRegistration<SpyAnimatorB>::Describe(TypeBuilder<SpyAnimatorB>& b) {
    // Only the start is bound to a name here, although the class has both methods, so a stop asked
    // for by name finds nothing on this kind.
    b.EntryPoint("StartAnimation", &SpyAnimatorB::StartAnimation);
}
DEEPSHOT_REGISTER(SpyAnimatorB);

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;

// Makes one scene object entry. Components and children default to empty arrays, so nested calls
// can spell out a whole tree.
Json Rect(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    return {{"name", name}, {"rect", true}, {"components", components}, {"children", children}};
}

class UITutorialTest : public EngineFixture {
protected:
    // Takes the case's own tutorial settings in `fields` and adds the rest; a key set below
    // replaces one of the same name. It may be called repeatedly in one test and ends with the
    // Game screen active, the screen the tutorial opens over.
    void Build(int pages, Json fields = Json::object()) {
        engine::Loop::Reset();
        Json pageList = Json::array();
        // Pages are named from 1 while the tutorial's page index counts from 0, so index 0 is
        // "Page1".
        for (int i = 1; i <= pages; ++i) {
            pageList.push_back(Rect("Page" + std::to_string(i)));
        }
        fields["type"] = "UITutorial";
        fields["_tutorialPageContainer"] = "UI/Tutorial/Panel/Pages";
        fields["_tutorialPageIndexContainer"] = "UI/Tutorial/Panel/Indicators";
        fields["_previousTutorialPageButtonObject"] = "UI/Tutorial/Panel/Previous";
        fields["_nextTutorialPageButtonObject"] = "UI/Tutorial/Panel/Next";
        // The two styles differ in sprite, which is how Indicators() tells them apart. Only the
        // selected one gives a scale; the other is expected to stay at 1 by 1.
        fields["_tutorialPageIndexData"] = {{"Sprite", "UiCircle"}, {"Color", "#4A3F78FF"}};
        fields["_selectedTutorialPageIndexData"] = {
            {"Sprite", "RateStar"}, {"Color", "#F2B134FF"}, {"Scale", {1.5, 2}}};
        Json pagesRect = Rect("Pages");
        // A size other than zero gives the tutorial something to change, so the zero expected by
        // the four-page test cannot be left over from the data.
        pagesRect["sizeDelta"] = {40, 40};
        pagesRect["children"] = pageList;
        Json tutorial = Rect("Tutorial", {fields, {{"type", "UIAnimator"}}},
                             {Rect("Panel", Json::array(),
                                   {pagesRect,
                                    Rect("Indicators", Json::array(),
                                         {Rect("Tutorial Page Selected", {{{"type", "Image"}}})}),
                                    Rect("Previous"), Rect("Next")})});
        // The JSON library reads a brace list made up of string-led pairs as an object, so a lone
        // component needs one more pair of braces to become an array of one.
        Json ui = Rect(
            "UI",
            {{{"type", "UIController"},
              {"_uiBackgroundGO", "UI/Background"},
              {"_uiGame", "UI/Game"},
              {"_uiTutorial", "UI/Tutorial"}}},
            {Rect("Background", {{{"type", "Image"}}, {{"type", "Button"}}}),
             Rect("Game", {{{"type", "StandInScreen"}}, {{"type", "UIAnimator"}}}, {Rect("Panel")}),
             tutorial});
        engine::SceneFile::Build(
            SceneJson::WithStandInScreens({{"objects",
                                            {SceneJson::Single("SaveGameController"),
                                             SceneJson::Single("GameController"), ui}}}),
            "UITutorialTest");
        Step();
        controller = UIController::Instance();
        tutorial_ = engine::ObjectStore::Find("Tutorial")->GetComponent<UITutorial>();
        controller->PushUI(UIType::Game);
        // Comes after the screen push, so whatever the spies recorded up to here is dropped.
        animationCalls.clear();
    }
    // Below the tutorial's panel, found also while inactive.
    engine::GameObject* Find(const char* path) const {
        return tutorial_->transform()->Find(std::string("Panel/") + path)->gameObject();
    }
    // Which indicator carries the selected style, as "-S--".
    std::string Indicators() const {
        // The sprite alone decides what counts as selected, and the scale is then checked against
        // that answer, so a style applied by half fails here. With the second of three pages
        // current the result is "-S-".
        std::string out;
        for (const auto& image : tutorial_->TutorialPageIndexArray()) {
            const bool selected = image->sprite() == engine::SpriteLibrary::Get("RateStar");
            out += selected ? 'S' : '-';
            // The scale in the data has two numbers, so z is expected to be 0 in both styles.
            EXPECT_EQ(image->transform()->localScale(), selected
                                                            ? engine::Vector3(1.5f, 2.0f, 0.0f)
                                                            : engine::Vector3(1.0f, 1.0f, 0.0f));
        }
        return out;
    }
    // Which pages are shown, as "-1--".
    std::string ShownPages() const {
        // Reads each page's own switch, so the answer does not depend on whether the tutorial
        // screen above it is open.
        std::string out;
        for (const auto& page : tutorial_->TutorialPageList()) {
            out += page->activeSelf() ? '1' : '-';
        }
        return out;
    }

    UIController* controller = nullptr;
    UITutorial* tutorial_ = nullptr;
};

TEST_F(UITutorialTest, DisplayTutorialOpensOnlyWhenSwitchedOnAndDue) {
    struct Case {
        const char* name;
        bool tutorialEnabled;
        bool optionOn;
        const char* displayType;
        int runs;
        bool opens;
    };
    // By display type and run count alone the last two rows would open, so their closed result
    // must come from the one switch that is off in each.
    const Case cases[] = {
        {"first run after launch", true, true, "FirstLaunch", 1, true},
        {"second run", true, true, "FirstLaunch", 2, false},
        {"always, tenth run", true, true, "Always", 10, true},
        {"options switch off", true, false, "Always", 1, false},
        {"screen switched off", false, true, "FirstLaunch", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(2, {{"_tutorialEnabled", c.tutorialEnabled}, {"_displayType", c.displayType}});
        // This switch lives in the save record, so it is set after the build; the other two
        // settings are component fields and go in through the scene.
        SaveGameController::Instance()->SaveGameData().TutorialEnabled = c.optionOn;
        for (int i = 0; i < c.runs; ++i) {
            GameController::Instance()->IncrementGamePlayCounter();
        }
        tutorial_->DisplayTutorial();
        EXPECT_EQ(controller->ActiveUI(), c.opens ? UIType::Tutorial : UIType::Game);
        // An open tutorial stops the clock. Where it stays shut, the scale must still be 1.
        EXPECT_EQ(engine::Time::timeScale(), c.opens ? 0.0f : 1.0f);
    }
}

TEST_F(UITutorialTest, ClosingTheTutorialLetsTheRunBegin) {
    Build(2);
    controller->DisplayUITutorial();
    ASSERT_EQ(controller->ActiveUI(), UIType::Tutorial);
    controller->UIHide();
    EXPECT_EQ(controller->ActiveUI(), UIType::Game);
    // A tutorial that closed without giving the clock back would leave the run frozen behind the
    // right screen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(UITutorialTest, FourPagesGetThreeIndicatorCopiesWithTheFirstSelected) {
    Build(4);
    EXPECT_EQ(tutorial_->MaxTutorialPages(), 4);
    EXPECT_EQ(tutorial_->CurrentTutorialPageIndex(), 0);
    const engine::Transform* indicators = Find("Indicators")->transform();
    ASSERT_EQ(indicators->childCount(), 4);
    // The scene already holds the first indicator, so the copies are numbered from 2 and copy n is
    // child n - 1: child 1 is "Tutorial Page Selected (2)".
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(indicators->GetChild(n - 1)->gameObject()->name(),
                  "Tutorial Page Selected (" + std::to_string(n) + ")");
    }
    EXPECT_EQ(Indicators(), "S---");
    EXPECT_EQ(ShownPages(), "1---");
    EXPECT_TRUE(Find("Indicators")->activeSelf());
    EXPECT_TRUE(Find("Previous")->activeSelf());
    EXPECT_TRUE(Find("Next")->activeSelf());
    // The page container fills its anchors.
    EXPECT_EQ(static_cast<engine::RectTransform*>(Find("Pages")->transform())->sizeDelta(),
              engine::Vector2(0.0f, 0.0f));
}

TEST_F(UITutorialTest, SinglePageShowsNeitherIndicatorsNorPageButtons) {
    Build(1);
    EXPECT_EQ(tutorial_->MaxTutorialPages(), 1);
    // The one indicator from the scene stays in place; it is the container that gets hidden.
    EXPECT_EQ(Find("Indicators")->transform()->childCount(), 1);
    EXPECT_FALSE(Find("Indicators")->activeSelf());
    EXPECT_FALSE(Find("Previous")->activeSelf());
    EXPECT_FALSE(Find("Next")->activeSelf());
    // With one page, index 0 is also the last, so a step forward must leave it there.
    tutorial_->NextTutorialPage();
    EXPECT_EQ(tutorial_->CurrentTutorialPageIndex(), 0);
}

TEST_F(UITutorialTest, PageMovesStayInRangeAndMoveTheSelectedIndicator) {
    Build(3);
    // 'P' previous, 'N' next, 'F' first.
    struct Move {
        char move;
        int index;
        const char* indicators;
    };
    // Both ends are pushed against: 'P' at index 0 and the second 'N' at index 2 must change
    // nothing. 'F' then goes back from index 1.
    const Move moves[] = {{'P', 0, "S--"}, {'N', 1, "-S-"}, {'N', 2, "--S"},
                          {'N', 2, "--S"}, {'P', 1, "-S-"}, {'F', 0, "S--"}};
    for (const Move& s : moves) {
        SCOPED_TRACE(s.move);
        if (s.move == 'P') {
            tutorial_->PreviousTutorialPage();
        } else if (s.move == 'N') {
            tutorial_->NextTutorialPage();
        } else {
            tutorial_->FirstTutorialPage();
        }
        EXPECT_EQ(tutorial_->CurrentTutorialPageIndex(), s.index);
        EXPECT_EQ(Indicators(), s.indicators);
        // The whole row is compared, so a page left on by the move before fails too: index 1
        // expects "-1-".
        std::string shown(3, '-');
        shown[static_cast<size_t>(s.index)] = '1';
        EXPECT_EQ(ShownPages(), shown);
    }
}

TEST_F(UITutorialTest, PageAnimatorsRunTheFirstOfEachKindOnThePageOrBelowInKindOrder) {
    Build(1);
    engine::GameObject* page = tutorial_->TutorialPageList().at(0).get();
    engine::GameObject* deep = engine::GameObject::Create("Deep", true);
    deep->transform()->SetParent(page->transform(), false);
    // Kind A sits on the page and again on its child, kind B only on the child. The page's own A
    // must win, so Deep's A never shows up in the record.
    page->AddComponent<SpyAnimatorA>();
    deep->AddComponent<SpyAnimatorA>();
    deep->AddComponent<SpyAnimatorB>();
    // The order of this list, not the hierarchy, sets the order of the calls: B on the child runs
    // before A on the page. The unknown name stands in the middle to show that the walk goes on
    // past it.
    const std::vector<std::string_view> kinds = {"SpyAnimatorB", "NoSuchAnimator", "SpyAnimatorA"};
    UITutorial::RunPageAnimators(*page, kinds, "StartAnimation");
    UITutorial::RunPageAnimators(*page, kinds, "StopAnimation");
    // Kind B has no stop operation and nobody registered the second kind: both are skipped.
    EXPECT_EQ(animationCalls,
              (std::vector<std::string>{"Start2:Deep", "Start1:Page1", "Stop1:Page1"}));
}

TEST_F(UITutorialTest, OnlyTheCurrentPagesAnimatorsPlayFromDisplayToClose) {
    Build(2);
    std::vector<TweenAnimator*> pulses;
    // Animators are collected in page order, so pulses[0] belongs to the first page.
    for (const auto& page : tutorial_->TutorialPageList()) {
        page->SetActive(true);
        pulses.push_back(page->AddComponent<UIRectScaleAnimator>());
    }
    tutorial_->FirstTutorialPage();
    auto playing = [&] {
        // The empty string in front makes this string joining; two chars added to each other would
        // give an int.
        return std::string() + (pulses[0]->Animating() ? '1' : '-') +
               (pulses[1]->Animating() ? '1' : '-');
    };
    EXPECT_EQ(playing(), "1-") << "the first page move";
    // Stops what the page move started, so the animation seen after the display was started by the
    // display itself.
    tutorial_->StopAllTutorialPageAnimations();
    controller->DisplayUITutorial();
    EXPECT_EQ(playing(), "1-") << "display";
    tutorial_->NextTutorialPage();
    EXPECT_EQ(playing(), "-1");
    controller->UIHide();
    EXPECT_EQ(playing(), "--");
}

} // namespace
