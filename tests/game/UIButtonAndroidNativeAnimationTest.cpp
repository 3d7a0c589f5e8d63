// Button ripple: where the circle rests, where a press puts it, how it grows and fades on real
// time, and the presses that show no ripple or restart it.
#include "game/ui/UIButtonAndroidNativeAnimation.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/DisplayFixture.h"
#include "fixtures/MenuScene.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Presses a button and follows the circle that spreads from the finger, by its place, scale and
// alpha. SetUp() builds a canvas with one button and its circle, and Press() hands the ripple a
// pointer event directly, while the last test sends a touch through the input system instead. The
// canvas maps one unit to one pixel, so expected places can be worked out from the screen point:
// subtract the centre (270, 480) and flip y.
constexpr float HalfAlpha = 128.0f / 255.0f; // the pressed colour's alpha, 0x80

class UIButtonAndroidNativeAnimationTest : public DisplayFixture {
protected:
    // The circle is built off centre at (30, 30), so its rest at (0, 0) is the component's doing.
    // The frame run after the build lets the component set that rest state before a test reads it.
    void SetUp() override {
        DisplayFixture::SetUp();
        Open(540, 960);
        // A 200 x 100 button at the centre of a 540 x 960 canvas (one pixel per unit).
        Json button = {{"name", "Button"},
                       {"rect", true},
                       {"sizeDelta", {200, 100}},
                       {"components",
                        {{{"type", "Image"}},
                         {{"type", "Button"}},
                         {{"type", "UIButtonAndroidNativeAnimation"},
                          {"_circleImage", "Canvas/Button/Circle"},
                          {"_pressedColor", "#FF000080"}}}},
                       {"children",
                        {{{"name", "Circle"},
                          {"rect", true},
                          {"anchoredPosition", {30, 30}},
                          {"sizeDelta", {400, 400}},
                          {"components", {{{"type", "Image"}, {"raycastTarget", false}}}}}}}};
        Json canvas = {{"name", "Canvas"},
                       {"rect", true},
                       {"components", {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}}},
                       {"children", {button}}};
        engine::SceneFile::Build({{"objects", {canvas}}}, "RippleTest");
        Step();
        ripple = MenuScene::Find("Canvas/Button")->GetComponent<UIButtonAndroidNativeAnimation>();
        circle = MenuScene::Find("Canvas/Button/Circle")->GetComponent<engine::Image>();
        rect = circle->rectTransform();
    }
    // A press at a screen point (pixels, top-left, y down).
    void Press(engine::Vector2 screen) {
        // Going round the raycast means the button's own input handling plays no part, so the
        // ripple's response is tested alone.
        engine::PointerEventData press;
        press.position = screen;
        ripple->OnPointerDown(press);
    }
    // Places may be a unit off, which allows for rounding between screen and canvas; scale and
    // alpha are held to a thousandth.
    void ExpectCircle(engine::Vector2 at, float scale, float alpha) const {
        EXPECT_NEAR(rect->anchoredPosition().x, at.x, 1.0f);
        EXPECT_NEAR(rect->anchoredPosition().y, at.y, 1.0f);
        EXPECT_NEAR(rect->localScale().x, scale, 1e-3f);
        EXPECT_NEAR(rect->localScale().y, scale, 1e-3f);
        EXPECT_NEAR(circle->color().a, alpha, 1e-3f);
    }

    UIButtonAndroidNativeAnimation* ripple = nullptr;
    engine::Image* circle = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(UIButtonAndroidNativeAnimationTest, TheCircleRestsInvisibleAtTheCentreInThePressedColour) {
    // At rest the circle is hidden by its scale of 0, not by its alpha, which keeps the value of
    // the pressed colour.
    ExpectCircle({0, 0}, 0.0f, HalfAlpha);
    EXPECT_FLOAT_EQ(circle->color().r, 1.0f);
    EXPECT_FLOAT_EQ(circle->color().g, 0.0f);
}

TEST_F(UIButtonAndroidNativeAnimationTest, APressGrowsAndFadesTheCircleFromTheFingerOnRealTime) {
    engine::Time::set_timeScale(0.0f);
    Press({320, 460}); // 50 right of and 20 above the centre (480 is the middle row)
    // The press itself sets the start, before a frame runs: alpha jumps from about 0.5 to 1, so
    // the fade does not begin at the pressed colour's own alpha.
    ExpectCircle({50, 20}, 0.0f, 1.0f);
    StepSeconds(0.25);
    EXPECT_GT(rect->localScale().x, 0.2f);
    EXPECT_LT(rect->localScale().x, 0.8f);
    EXPECT_GT(circle->color().a, 0.2f);
    EXPECT_LT(circle->color().a, 0.8f);
    // About 0.55 s after the press, the ripple has ended at full scale and no alpha.
    StepSeconds(0.3);
    ExpectCircle({50, 20}, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(circle->color().r, 1.0f) << "only the alpha fades";
}

TEST_F(UIButtonAndroidNativeAnimationTest, ASecondPressRestartsTheRippleWhereTheFingerIs) {
    Press({320, 460});
    StepSeconds(0.3);
    // The new place is (200 - 270, 480 - 500) = (-70, -20), and scale and alpha start over
    // although the first ripple had not finished.
    Press({200, 500});
    ExpectCircle({-70, -20}, 0.0f, 1.0f);
    StepSeconds(0.3);
    // By now 0.6 s have passed since the first press, so a ripple still on the first one's clock
    // would already be at full scale.
    EXPECT_LT(rect->localScale().x, 0.95f) << "the second ripple runs its own full duration";
    StepSeconds(0.25);
    ExpectCircle({-70, -20}, 1.0f, 0.0f);
}

TEST_F(UIButtonAndroidNativeAnimationTest, APressOnANonInteractableButtonShowsNoRipple) {
    MenuScene::Find("Canvas/Button")->GetComponent<engine::Button>()->set_interactable(false);
    // The event is delivered straight to the ripple, so the ripple itself has to check that the
    // button is interactable.
    Press({320, 460});
    Step(10);
    ExpectCircle({0, 0}, 0.0f, HalfAlpha);
}

TEST_F(UIButtonAndroidNativeAnimationTest, AFingerDownOnTheButtonReachesTheRipple) {
    engine::InputScript::Touch(0, engine::TouchPhase::Began, {320, 460});
    Step();
    EXPECT_NEAR(rect->anchoredPosition().x, 50.0f, 1.0f);
    // One frame has already run, so the alpha is a little under 1 rather than exact.
    EXPECT_GT(circle->color().a, 0.9f);
}

} // namespace
