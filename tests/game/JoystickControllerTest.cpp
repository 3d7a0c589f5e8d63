// JoystickController: pixel radii, axes and snapping per type for a table of drags, the input
// and base radii, boundless and restricted sticks, touch and mouse release, and the HUD gate.
#include "game/player/JoystickController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SceneJson.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using JoystickType = JoystickController::JoystickType;
using JoystickDirection = JoystickController::JoystickDirection;

// The stick sits 100 canvas units below the middle of the 540x960 screen; at a canvas scale of 2
// its centre is canvas world (270, 280), screen (270, 680).
constexpr float CentreX = 270.0f;
// Down the screen this is 960 / 2 + 100 * 2 = 680, so it holds for a canvas scale of 2 only. The
// one test that changes the scale sends no touches.
constexpr float CentreScreenY = 680.0f;

// Screen point (y down) at an offset from the base centre given with y up.
Vector2 At(float dx, float dy) {
    // The y offset is subtracted because screen y grows downwards: At(0, -40) is 40 px below the
    // centre, at screen y 720.
    return {CentreX + dx, CentreScreenY - dy};
}

// Tests place the finger or mouse by its offset from the stick's centre and run a frame, then read
// the axes, the held state and the knob, so expected values follow directly from the drag.
class JoystickControllerTest : public EngineFixture {
protected:
    // Base radius 40 px, input radius 100 px, knob radius 50 px at the default scale of 2.
    void Build(Json fields = Json::object(), float canvasScale = 2.0f) {
        // The sizes are diameters in canvas units: a _baseRadius of 40 is halved and then
        // multiplied by the scale of 2, which gives 40 px again.
        Json joystick = {{"type", "JoystickController"},
                         {"_baseRadius", 40},
                         {"_inputRadius", 100},
                         {"_knobMovementRadius", 50},
                         {"_joystickKnobRect", "Canvas/Joystick/Knob"}};
        // Keys given by the test replace the defaults above; the others stay.
        joystick.update(fields);
        Json scene = {
            {"objects",
             {{{"name", "UI"}, {"components", {{{"type", "UIController"}}}}},
              {{"name", "Canvas"},
               {"rect", true},
               {"components",
                {{{"type", "Canvas"}},
                 {{"type", "CanvasScaler"},
                  {"uiScaleMode", "ConstantPixelSize"},
                  {"scaleFactor", canvasScale}}}},
               {"children",
                {{{"name", "Joystick"},
                  {"rect", true},
                  {"anchoredPosition", {0, -100}},
                  {"sizeDelta", {40, 40}},
                  {"components", {{{"type", "Image"}, {"sprite", "JoystickBase"}}, joystick}},
                  {"children",
                   {{{"name", "Knob"},
                     {"rect", true},
                     {"components", {{{"type", "Image"}, {"sprite", "JoystickKnob"}}}}}}}}}}}}}};
        engine::SceneFile::Build(SceneJson::WithStandInScreens(scene), "JoystickControllerTest");
        stick = JoystickController::Instance();
        ui = UIController::Instance();
        // A failed ASSERT returns from the function it stands in, which therefore has to return
        // void. That is why Build hands over its results through members.
        ASSERT_NE(stick, nullptr);
        // The stick takes input only while the game screen is on top. Without this push the tests
        // would find it released whatever they send.
        ui->PushUI(UIController::UIType::Game);
        Step();
    }
    // One event, then one frame. Tests that need two fingers in the same frame have to queue their
    // events directly and step once.
    void Touch(TouchPhase phase, Vector2 at, int finger = 0) {
        engine::InputScript::Touch(finger, phase, at);
        Step();
    }
    // Offset of the knob from the base centre, canvas world pixels.
    Vector2 KnobOffset() const {
        const engine::Transform* knob = stick->transform()->Find("Knob");
        return Vector2(knob->position()) - Vector2(stick->BaseCentre());
    }
    void ExpectAxes(Vector2 axes) const {
        EXPECT_FLOAT_EQ(stick->GetXAxis(), axes.x);
        EXPECT_FLOAT_EQ(stick->GetYAxis(), axes.y);
    }
    // The direction is left out on purpose, because it keeps its last value after a release.
    void ExpectReleased() const {
        EXPECT_FALSE(stick->HasInput());
        ExpectAxes({0, 0});
        EXPECT_FLOAT_EQ(KnobOffset().magnitude(), 0.0f);
    }

    // Build fills both pointers again for each scene, so they must not be used between a reset and
    // the next Build.
    JoystickController* stick = nullptr;
    UIController* ui = nullptr;
};

TEST_F(JoystickControllerTest, PixelRadiiAreHalfTheSizesTimesTheCanvasScale) {
    struct Case {
        float size, scale, pixels;
    };
    // The odd size is there to catch whole-number halving: 3 / 2 * 2 has to be 3, while integer
    // division would give 2.
    for (const Case& c : std::vector<Case>{{3, 2, 3}, {40, 1, 20}, {10, 3, 15}}) {
        // A second stick destroys itself while another exists, so without the reset the stick from
        // the previous case would stay in charge with its old sizes.
        engine::Loop::Reset();
        Build({{"_baseRadius", c.size}, {"_inputRadius", c.size}, {"_knobMovementRadius", c.size}},
              c.scale);
        SCOPED_TRACE(testing::Message() << "size " << c.size << " scale " << c.scale);
        EXPECT_FLOAT_EQ(stick->CanvasScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(stick->BaseRadiusInPixels(), c.pixels);
        EXPECT_FLOAT_EQ(stick->InputRadiusInPixels(), c.pixels);
        EXPECT_FLOAT_EQ(stick->KnobMovementRadiusInPixels(), c.pixels);
    }
}

TEST_F(JoystickControllerTest, AxesDirectionAndKnobFollowTheDragForEveryTypePair) {
    struct Case {
        JoystickType type;
        Vector2 drag; // pixels from the base centre, y up
        Vector2 axes;
        JoystickDirection direction;
    };
    // The plain types divide the drag by the knob radius of 50: 30,40 gives 0.6,0.8. A drag of
    // -60,-80 is exactly 100 long, so the edge of the input radius still counts as inside. D-pad
    // types keep the longer axis at full strength, X-pad types use the sign of each axis with 0.7,
    // and the combined types choose between the two by angle: 25,25 is diagonal, 25,5 is right.
    const std::vector<Case> cases = {
        {JoystickType::Basic, {25, 0}, {0.5f, 0}, JoystickDirection::None},
        {JoystickType::Basic, {30, 40}, {0.6f, 0.8f}, JoystickDirection::None},
        // Past the knob radius but inside the input radius: clamped onto the unit circle.
        {JoystickType::Basic, {-60, -80}, {-0.6f, -0.8f}, JoystickDirection::None},
        {JoystickType::BasicBoundless, {0, -50}, {0, -1}, JoystickDirection::None},
        {JoystickType::Horizontal, {30, 40}, {0.6f, 0}, JoystickDirection::None},
        {JoystickType::HorizontalBoundless, {-30, 40}, {-0.6f, 0}, JoystickDirection::None},
        {JoystickType::Vertical, {30, 40}, {0, 0.8f}, JoystickDirection::None},
        {JoystickType::VerticalBoundless, {30, -40}, {0, -0.8f}, JoystickDirection::None},
        {JoystickType::DPad, {5, 40}, {0, 1}, JoystickDirection::Up},
        {JoystickType::DPad, {40, 0}, {1, 0}, JoystickDirection::Right},
        {JoystickType::DPad, {-40, 10}, {-1, 0}, JoystickDirection::Left},
        // A tie goes to the vertical axis, and the exact centre reads as down.
        {JoystickType::DPad, {20, 20}, {0, 1}, JoystickDirection::Up},
        {JoystickType::DPad, {0, 0}, {0, -1}, JoystickDirection::Down},
        {JoystickType::DPadBoundless, {5, -40}, {0, -1}, JoystickDirection::Down},
        {JoystickType::XPad, {5, 40}, {0.7f, 0.7f}, JoystickDirection::DiagonalUpRight},
        {JoystickType::XPad, {-10, -40}, {-0.7f, -0.7f}, JoystickDirection::DiagonalDownLeft},
        {JoystickType::XPadBoundless, {-30, 5}, {-0.7f, 0.7f}, JoystickDirection::DiagonalUpLeft},
        {JoystickType::DPadAndXPad, {25, 25}, {0.7f, 0.7f}, JoystickDirection::DiagonalUpRight},
        {JoystickType::DPadAndXPad, {25, 5}, {1, 0}, JoystickDirection::Right},
        {JoystickType::DPadAndXPad, {25, -25}, {0.7f, -0.7f}, JoystickDirection::DiagonalDownRight},
        {JoystickType::DPadAndXpadBoundless, {-5, -25}, {0, -1}, JoystickDirection::Down},
    };
    for (const Case& c : cases) {
        engine::Loop::Reset();
        // The type is passed as a number here and by name in other tests; the scene field accepts
        // both.
        Build({{"_joystickType", static_cast<int>(c.type)}});
        SCOPED_TRACE(testing::Message()
                     << engine::EnumToName(c.type) << " drag " << c.drag.x << "," << c.drag.y);
        Touch(TouchPhase::Began, At(c.drag.x, c.drag.y));
        EXPECT_TRUE(stick->HasInput());
        ExpectAxes(c.axes);
        EXPECT_EQ(stick->GetJoystickDirection(), c.direction);
        // The knob is placed from the axes, not from the finger. On a D-pad a drag of 5,40 puts it
        // at 0,50, so the player sees the direction that is really in effect.
        EXPECT_NEAR(KnobOffset().x, c.axes.x * 50, 1e-3);
        EXPECT_NEAR(KnobOffset().y, c.axes.y * 50, 1e-3);
    }
}

TEST_F(JoystickControllerTest, LeavingTheInputRadiusResetsUnlessTheFlagMakesItBoundless) {
    struct Case {
        JoystickType type;
        bool boundlessFlag;
        bool held;
    };
    // The type's Boundless half alone changes nothing; only the flag does.
    for (const Case& c : std::vector<Case>{{JoystickType::Basic, false, false},
                                           {JoystickType::BasicBoundless, false, false},
                                           {JoystickType::Basic, true, true}}) {
        engine::Loop::Reset();
        Build(
            {{"_joystickType", static_cast<int>(c.type)}, {"_boundlessJoystick", c.boundlessFlag}});
        SCOPED_TRACE(testing::Message()
                     << engine::EnumToName(c.type) << " flag " << c.boundlessFlag);
        // The drag starts well inside so that the stick is held first; the move to 300 px then
        // tests leaving the radius of 100 px and not a refused start.
        Touch(TouchPhase::Began, At(20, 0));
        ASSERT_TRUE(stick->HasInput());
        Touch(TouchPhase::Moved, At(0, 300));
        // The distance is measured before the range is judged, and the release does not clear it:
        // it reads 300 in all three cases.
        EXPECT_FLOAT_EQ(stick->DistanceBetweenTouchAndJoystick(), 300.0f);
        if (c.held) {
            EXPECT_TRUE(stick->HasInput());
            // However far away the finger is, the axes stay at full strength: 300 / 50 would be 6
            // and is held at 1.
            ExpectAxes({0, 1});
        } else {
            ExpectReleased();
        }
    }
}

TEST_F(JoystickControllerTest, RestrictedStickStartsOnlyInsideTheBaseThenFollowsTheFinger) {
    Build({{"_restrictInputStartToBase", true}});
    // Began outside the 40 px base but inside the input radius: ignored, also when it slides in.
    Touch(TouchPhase::Began, At(60, 0));
    ExpectReleased();
    Touch(TouchPhase::Moved, At(10, 0));
    ExpectReleased();
    Touch(TouchPhase::Ended, At(10, 0));
    // One more frame clears the lifted finger, so that the next touch is a start of its own.
    Step();

    // At 20 px the touch is inside the base of 40 px and is accepted, with 20 / 50 = 0.4 on the x
    // axis.
    Touch(TouchPhase::Began, At(20, 0), 1);
    EXPECT_TRUE(stick->HasInput());
    ExpectAxes({0.4f, 0});
    // Held: the base no longer limits it, the input radius does.
    Touch(TouchPhase::Moved, At(0, -90), 1);
    EXPECT_TRUE(stick->HasInput());
    ExpectAxes({0, -1});
    // At 90 px the finger was still within the input radius of 100 px, at 150 px it is not, so the
    // stick lets go.
    Touch(TouchPhase::Moved, At(0, -150), 1);
    ExpectReleased();
    // A released restricted stick does not pick the same finger up again.
    Touch(TouchPhase::Moved, At(0, -10), 1);
    ExpectReleased();
}

TEST_F(JoystickControllerTest, RestrictedBoundlessStickFollowsAnyDistanceOnceHeld) {
    Build({{"_restrictInputStartToBase", true}, {"_boundlessJoystick", true}});
    // Boundless lifts the limit only for a stick that is already held. A touch that starts outside
    // the base is refused here as well.
    Touch(TouchPhase::Began, At(300, 0));
    ExpectReleased();
    Touch(TouchPhase::Ended, At(300, 0));
    Step();
    Touch(TouchPhase::Began, At(0, 30));
    ASSERT_TRUE(stick->HasInput());
    // The finger is now ten times the base radius away and keeps the stick, with the axis held at
    // -1 instead of -8.
    Touch(TouchPhase::Moved, At(-400, 0));
    EXPECT_TRUE(stick->HasInput());
    ExpectAxes({-1, 0});
}

TEST_F(JoystickControllerTest, LiftingTheFingerResetsButKeepsTheLastDirection) {
    Build({{"_joystickType", "DPad"}});
    Touch(TouchPhase::Began, At(10, 0));
    Touch(TouchPhase::Moved, At(40, 5));
    ASSERT_EQ(stick->GetJoystickDirection(), JoystickDirection::Right);
    // The lift frame still reports the finger; the frame after it has no touch and resets.
    Touch(TouchPhase::Ended, At(40, 5));
    Step();
    ExpectReleased();
    // The last direction alone does not tell whether the stick is in use; HasInput has to be read
    // along with it.
    EXPECT_EQ(stick->GetJoystickDirection(), JoystickDirection::Right);
}

TEST_F(JoystickControllerTest, NearestEligibleTouchDrivesTheStickAndTiesKeepTheEarlier) {
    Build();
    // Both fingers are queued before the step so that they arrive in the same frame. Finger 1 is
    // at 30 px against 80 and wins, hence -30 / 50 = -0.6.
    engine::InputScript::Touch(0, TouchPhase::Began, At(0, 80));
    engine::InputScript::Touch(1, TouchPhase::Began, At(-30, 0));
    Step();
    ExpectAxes({-0.6f, 0});
    // Now both are 80 px away. The choice is made anew in each frame, and finger 0 takes over at
    // the top although finger 1 had the stick.
    engine::InputScript::Touch(1, TouchPhase::Moved, At(0, -80));
    Step();
    ExpectAxes({0, 1});
}

TEST_F(JoystickControllerTest, MouseHoldsTheStickWhileItsButtonIsDown) {
    Build();
    // Moving the mouse over the stick is not enough; without the button it stays released.
    engine::InputScript::MoveMouse(At(20, 0));
    Step();
    ExpectReleased();
    engine::InputScript::PressMouse(0, At(20, 0));
    Step();
    EXPECT_TRUE(stick->HasInput());
    ExpectAxes({0.4f, 0});
    engine::InputScript::MoveMouse(At(0, 40));
    // The button stays down from the press, so a plain move is enough to go on dragging: 40 / 50 =
    // 0.8.
    Step();
    ExpectAxes({0, 0.8f});
    engine::InputScript::ReleaseMouse(0, At(0, 40));
    Step();
    ExpectReleased();
}

TEST_F(JoystickControllerTest, RestrictedMouseMustPressInsideTheBase) {
    Build({{"_restrictInputStartToBase", true}});
    engine::InputScript::PressMouse(0, At(60, 0));
    Step();
    ExpectReleased();
    // Dragged in with the button already down: no new press, so still released.
    engine::InputScript::MoveMouse(At(10, 0));
    Step();
    ExpectReleased();
    engine::InputScript::ReleaseMouse(0, At(10, 0));
    // A new press inside the base is what counts. It is queued together with the release, and two
    // frames run before the check.
    engine::InputScript::PressMouse(0, At(10, 0));
    Step(2);
    EXPECT_TRUE(stick->HasInput());
    // 80 px is outside the base but inside the input radius, so a stick that is held keeps
    // following the mouse.
    engine::InputScript::MoveMouse(At(80, 0));
    Step();
    EXPECT_TRUE(stick->HasInput());
    ExpectAxes({1, 0});
}

TEST_F(JoystickControllerTest, OutsideTheHudTheStickDoesNotChange) {
    Build();
    Touch(TouchPhase::Began, At(25, 0));
    ASSERT_TRUE(stick->HasInput());
    // Under the pause screen the stick is frozen, not released: it misses both the move and the
    // lift and still reports the axes from before.
    ui->PushUI(UIController::UIType::Pause);
    Touch(TouchPhase::Moved, At(0, 40));
    ExpectAxes({0.5f, 0});
    Touch(TouchPhase::Ended, At(0, 40));
    Step();
    EXPECT_TRUE(stick->HasInput());

    ui->PopUI();
    // The first frame back in the game finds no touch and releases the stick, so an old drag does
    // not go on after the pause.
    Step();
    ExpectReleased();
    ui->PushUI(UIController::UIType::MainMenu);
    Touch(TouchPhase::Began, At(25, 0));
    ExpectReleased();
}

TEST_F(JoystickControllerTest, DisabledStickIsReleasedAndIgnoresInputUntilEnabled) {
    Build();
    Touch(TouchPhase::Began, At(25, 0));
    ASSERT_TRUE(stick->HasInput());
    // The release happens inside the call; no frame runs before the check.
    stick->DisableJoystick();
    ExpectReleased();
    Touch(TouchPhase::Moved, At(0, 40));
    ExpectReleased();
    EXPECT_FLOAT_EQ(stick->XAxis(), 0.0f);
    stick->EnableJoystick();
    // Finger 0 was never lifted. A stick without the base restriction picks it up from a move,
    // with 45 / 50 = 0.9, and needs no new touch.
    Touch(TouchPhase::Moved, At(0, 45));
    EXPECT_TRUE(stick->HasInput());
    ExpectAxes({0, 0.9f});
}

TEST_F(JoystickControllerTest, SecondStickDestroysItselfAndTheFirstDoesNotSurviveLoads) {
    Build();
    // The stick goes away with its scene, so the next scene can bring its own without meeting the
    // rule for duplicates below.
    EXPECT_FALSE(stick->gameObject()->persistent());
    engine::GameObject* second = engine::GameObject::Create("Second", true);
    second->AddComponent<JoystickController>();
    // After one frame the whole second object is gone, not just its component, and the instance
    // still points to the first stick.
    Step();
    EXPECT_EQ(JoystickController::Instance(), stick);
    EXPECT_EQ(engine::ObjectStore::Find("Second"), nullptr);
}

} // namespace
