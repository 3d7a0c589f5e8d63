// Panel animator: the default grow-in with its overshoot and the shrink-out, real-time running
// while the game is paused, the slides and the grow-then-vanish hide, and the shared background.
#include "game/ui/UIAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SceneJson.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::json;
using engine::Vector2;
using engine::Vector3;
using Display = UIAnimator::DisplayAnimationType;
using Hide = UIAnimator::HideAnimationType;

// Plays a screen's panel animations with the game paused and checks the pose at the start, on the
// way and at the end. Build() makes a UI with a background and one screen holding a panel, then
// sets the time scale to 0, so whatever moves has to run on real time. The tests call the screen's
// animator directly and read the panel's scale and anchored position. Steps of 1/120 s are used
// because the default animations last only 0.14 s and 0.09 s, and coarser frames would sample them
// too thinly.
constexpr double Frame = 1.0 / 120.0;

class UIAnimatorTest : public EngineFixture {
protected:
    // Builds the screen with default animator fields; a test that needs others calls Build()
    // again, which replaces the scene and all three pointers.
    void SetUp() override {
        EngineFixture::SetUp();
        Build();
    }
    // A fresh scene whose screen animator takes these fields.
    void Build(Json animatorFields = Json::object()) {
        engine::Loop::Reset();
        animatorFields["type"] = "UIAnimator";
        // The panel starts off centre, so finding it at (0, 0) later proves that the animator
        // moved it there.
        Json panel = {{"name", "Panel"}, {"rect", true}, {"anchoredPosition", {7, 7}}};
        Json screen = {{"name", "Screen"},
                       {"rect", true},
                       {"components", {animatorFields}},
                       {"children", {panel}}};
        Json background = {{"name", "Background"},
                           {"rect", true},
                           {"anchoredPosition", {0, -1000}},
                           {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
        Json ui = {{"name", "UI"},
                   {"rect", true},
                   {"components",
                    {{{"type", "UIController"},
                      {"_uiBackgroundGO", "UI/Background"},
                      {"_hideAllExceptFirstUIOnLaunch", false}}}},
                   {"children", {background, screen}}};
        engine::SceneFile::Build(SceneJson::WithStandInScreens({{"objects", {ui}}}),
                                 "UIAnimatorTest");
        ui_ = UIController::Instance();
        engine::GameObject* screenObject = engine::ObjectStore::Find("Screen");
        ASSERT_NE(screenObject, nullptr);
        animator = screenObject->GetComponent<UIAnimator>();
        ASSERT_NE(animator, nullptr);
        panelRect = animator->UIRect();
        ASSERT_NE(panelRect, nullptr);
        // Paused game: every panel animation must still play.
        engine::Time::set_timeScale(0.0f);
    }
    // The time scale is global, so it goes back to 1 before the base fixture tears down.
    void TearDown() override {
        engine::Time::set_timeScale(1.0f);
        EngineFixture::TearDown();
    }
    float ScaleX() const { return panelRect->localScale().x; }

    UIController* ui_ = nullptr;
    UIAnimator* animator = nullptr;
    engine::RectTransform* panelRect = nullptr;
};

TEST_F(UIAnimatorTest, DefaultDisplayGrowsFromNothingWithOvershootInPointFourteenSeconds) {
    animator->DisplayAnimation();
    // No frame has run yet: the call itself must put the panel in its starting pose, or it would
    // show at full size for a frame.
    EXPECT_EQ(panelRect->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(panelRect->anchoredPosition(), Vector2(0, 0));
    float peak = 0.0f;
    // The clock is read as an absolute value, so the loop counts on it being close to 0 after
    // Build(). It stops just short of the end at 0.14 s, while the panel is still coming back from
    // its overshoot.
    while (engine::Time::realtimeAsDouble() < 0.13) {
        Step(1, Frame);
        peak = std::max(peak, ScaleX());
    }
    EXPECT_GT(peak, 1.01f) << "out-back overshoots before settling";
    EXPECT_LT(ScaleX(), peak);
    // This carries the time from 0.13 to about 0.15 s, past the end, where the scale must be
    // exactly 1.
    StepSeconds(0.02, Frame);
    EXPECT_EQ(panelRect->localScale(), Vector3(1, 1, 1));
}

TEST_F(UIAnimatorTest, DefaultHideShrinksToNothingInPointZeroNineSeconds) {
    animator->DisplayAnimation();
    StepSeconds(0.2, Frame);
    animator->HideAnimation();
    // Of the 0.09 s the hide lasts, 0.05 s is still on the way and the second 0.05 s takes it past
    // the end.
    StepSeconds(0.05, Frame);
    EXPECT_NE(ScaleX(), 0.0f) << "still shrinking";
    StepSeconds(0.05, Frame);
    EXPECT_EQ(panelRect->localScale(), Vector3(0, 0, 0));
}

// A display and the hide paired with it share one offset: the display starts there and ends at the
// centre, and the hide goes the other way. The top is +1000 because y points up.
TEST_F(UIAnimatorTest, SlidesStartAndEndOneThousandUnitsOffCentre) {
    struct Case {
        Display display;
        Hide hide;
        Vector2 offset;
    };
    for (const Case& c : {Case{Display::TopToCenter, Hide::CenterToTop, {0, 1000}},
                          Case{Display::RightToCenter, Hide::CenterToRight, {1000, 0}},
                          Case{Display::BottomToCenter, Hide::CenterToBottom, {0, -1000}},
                          Case{Display::LeftToCenter, Hide::CenterToLeft, {-1000, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.display));
        // A panel can be left at scale 0 by a shrinking hide, so a slide has to restore the scale
        // itself or it would move an invisible panel.
        panelRect->set_localScale({0, 0, 0});
        animator->SetDisplayAnimation(c.display);
        animator->SetHideAnimation(c.hide);
        animator->DisplayAnimation();
        EXPECT_EQ(panelRect->localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(panelRect->anchoredPosition(), c.offset);
        StepSeconds(0.15, Frame);
        EXPECT_EQ(panelRect->anchoredPosition(), Vector2(0, 0));
        animator->HideAnimation();
        StepSeconds(0.1, Frame);
        EXPECT_EQ(panelRect->anchoredPosition(), c.offset);
    }
}

TEST_F(UIAnimatorTest, TheLaterOfTwoCallsInOneFrameWinsWhicheverLastsLonger) {
    struct Case {
        bool hideLast;
        float displaySeconds, hideSeconds;
        Vector2 end;
    };
    // A main menu shown and hidden in the same frame, and the other way round.
    for (const Case& c : {Case{true, 0.22f, 0.16f, {-1000, 0}}, Case{false, 0.22f, 0.16f, {0, 0}},
                          Case{true, 0.10f, 0.30f, {-1000, 0}}}) {
        SCOPED_TRACE(c.hideLast ? "hide last" : "display last");
        Build({{"_displayAnimation", "LeftToCenter"},
               {"_hideAnimation", "CenterToLeft"},
               {"_displayDuration", c.displaySeconds},
               {"_hideDuration", c.hideSeconds}});
        if (c.hideLast) {
            animator->DisplayAnimation();
            animator->HideAnimation();
        } else {
            animator->HideAnimation();
            animator->DisplayAnimation();
        }
        // Longer than the longest duration in the rows, 0.30 s, so a leftover animation would have
        // had its last word as well.
        StepSeconds(0.5, Frame);
        EXPECT_EQ(panelRect->anchoredPosition(), c.end);
    }
}

TEST_F(UIAnimatorTest, BigScalesShrinkIntoPlaceAndGrowThenVanish) {
    animator->SetDisplayAnimation(Display::ScaleBigToNormalAtCenter);
    animator->SetHideAnimation(Hide::ScaleNormalToBigAtCenter);
    animator->DisplayAnimation();
    // Only x and y are doubled; z stays 1 on the way in and while growing out.
    EXPECT_EQ(panelRect->localScale(), Vector3(2, 2, 1));
    StepSeconds(0.15, Frame);
    EXPECT_EQ(panelRect->localScale(), Vector3(1, 1, 1));

    animator->HideAnimation();
    StepSeconds(0.075, Frame);
    EXPECT_GT(ScaleX(), 1.8f) << "grown nearly to twice its size";
    EXPECT_EQ(panelRect->localScale().z, 1.0f);
    // At about 0.095 s the 0.09 s hide is over, and the scale drops from nearly 2 to 0 on all axes
    // in one go.
    StepSeconds(0.02, Frame);
    EXPECT_EQ(panelRect->localScale(), Vector3(0, 0, 0)) << "vanished once grown";
}

TEST_F(UIAnimatorTest, BackgroundGoesBehindThePanelAndAwayWithItsButtonOff) {
    engine::RectTransform* background = ui_->UIBackgroundRect();
    auto* button = background->gameObject()->GetComponent<engine::Button>();
    // Switched off first, so that finding it on afterwards shows the display call did it.
    button->set_interactable(false);

    animator->DisplayBackgroundAnimation();
    EXPECT_EQ(background->parent(), animator->transform());
    // Children are drawn in order, so the background has to be first to lie under the panel.
    EXPECT_EQ(animator->transform()->GetChild(0), background) << "drawn behind the panel";
    EXPECT_EQ(background->anchoredPosition(), Vector2(0, 0));
    EXPECT_TRUE(button->interactable());

    animator->HideBackgroundAnimation();
    EXPECT_EQ(background->parent(), animator->transform()) << "stays until another screen takes it";
    // Hiding only moves the background off the screen and turns its button off. The parent stays
    // the same, so the next screen to show it has to take it over.
    EXPECT_EQ(background->anchoredPosition(), Vector2(0, -1000));
    EXPECT_FALSE(button->interactable());
}

// No frame runs between the calls and the checks: these two place the panel directly, without an
// animation.
TEST_F(UIAnimatorTest, DisplayUIAndHideUIPlaceThePanelAtOnce) {
    animator->HideUI();
    EXPECT_EQ(panelRect->anchoredPosition(), Vector2(0, -1000));
    animator->DisplayUI();
    EXPECT_EQ(panelRect->anchoredPosition(), Vector2(0, 0));
}

} // namespace
