// Input: touch phases from the scripted source, the one-edge-a-frame rule, the mouse as the
// pointer, multi-touch off, key edges, focus loss, and the SDL source's high-DPI scaling.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "fixtures/EngineFixture.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::InputScript;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// This frame's touches as "id:Phase@x,y" joined by spaces.
std::string Touches() {
    // The casts cut each coordinate to its whole part, so expected texts hold integers and a
    // position such as 10.9 would read as 10. With no touches the loop doesn't run and the result
    // is an empty string, which is how the tests spell a frame without fingers.
    std::string out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch& t = Input::GetTouch(i);
        // The space goes in front of a touch once out holds something, so two touches read
        // "0:Began@10,10 1:Began@90,90" with no space at either end. The order is that of
        // GetTouch's index.
        out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" +
               std::string(engine::EnumToName(t.phase)) + "@" +
               std::to_string(static_cast<int>(t.position.x)) + "," +
               std::to_string(static_cast<int>(t.position.y));
    }
    return out;
}

class InputTest : public EngineFixture {
protected:
    // Queues each frame's script, runs the frame and returns what it reported.
    static std::vector<std::string> RunFrames(const std::vector<std::function<void()>>& frames) {
        // Gets one text per entry of frames, so it can be compared with an expected list of the
        // same length. An empty function queues nothing but still runs its frame, which is where
        // an event held back from the frame before comes out.
        std::vector<std::string> seen;
        for (const auto& script : frames) {
            if (script) {
                script();
            }
            // The script has to run before the step, which takes in what was queued, and Touches
            // has to read the result before the next step replaces it.
            Step();
            seen.push_back(Touches());
        }
        return seen;
    }
};

} // namespace

TEST_F(InputTest, ScriptedTouchGoesThroughItsPhasesWithDeltas) {
    InputScript::Touch(0, TouchPhase::Began, {100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The finger was last reported at 100,200. Both moves fall in one frame, so the later position
    // is kept and the delta spans the two: 120 - 100 = 20 and 180 - 200 = -20.
    InputScript::Touch(0, TouchPhase::Moved, {110, 190});
    InputScript::Touch(0, TouchPhase::Moved, {120, 180});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 180));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -20)); // both moves of the frame

    // Nothing is queued here: a finger that is down stays listed, as Stationary with a zero delta,
    // until an event changes it.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The lift brings its own position, so its frame still has a delta: 125 - 120 = 5. The touch
    // is listed for this one frame more and is gone after the next step.
    InputScript::Touch(0, TouchPhase::Ended, {125, 180});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));

    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0); // out of range: a default touch, no crash
}

TEST_F(InputTest, AnEventThatWouldBeASecondEdgeInOneFrameWaitsForTheNext) {
    using Frames = std::vector<std::function<void()>>;
    // The two lists of a case run in parallel: expected[i] is what Touches returns after frames[i]
    // has been stepped.
    struct Case {
        const char* name;
        Frames frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"tap",
         {[] {
              // A tap queues the press and the lift together. The lift is a second edge and waits,
              // so the case needs three frames: Began, Ended, then nothing.
              InputScript::Tap(0, {10, 10});
          },
          nullptr, nullptr},
         {"0:Began@10,10", "0:Ended@10,10", ""}},
        {"move right after the press",
         {[] {
              InputScript::Touch(0, TouchPhase::Began, {10, 10});
              // The move waits too, so the first frame reports the place of the press, 10,10, and
              // the jump to 30 shows one frame later.
              InputScript::Touch(0, TouchPhase::Moved, {30, 10});
          },
          nullptr},
         {"0:Began@10,10", "0:Moved@30,10"}},
        {"lift and press again",
         {[] {
              InputScript::Touch(0, TouchPhase::Began, {10, 10});
          },
          [] {
              // The same finger lifts and presses in one frame. The lift is reported first, and
              // the empty third frame brings out the press at 50,50.
              InputScript::Touch(0, TouchPhase::Ended, {10, 10});
              InputScript::Touch(0, TouchPhase::Began, {50, 50});
          },
          nullptr},
         {"0:Began@10,10", "0:Ended@10,10", "0:Began@50,50"}},
        {"two fingers at once",
         {[] {
             // The one-edge rule counts per finger: two different fingers can both begin in the
             // same frame.
             InputScript::Touch(0, TouchPhase::Began, {10, 10});
             InputScript::Touch(1, TouchPhase::Began, {90, 90});
         }},
         {"0:Began@10,10 1:Began@90,90"}},
        {"cancel",
         {[] {
              // Finger 3 is the only one down, which shows that the reported id is the finger's
              // own and not its index in the list.
              InputScript::Touch(3, TouchPhase::Began, {5, 5});
          },
          [] {
              InputScript::Touch(3, TouchPhase::Canceled, {5, 5});
          },
          nullptr},
         {"3:Began@5,5", "3:Canceled@5,5", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with a finger still down, such as "lift and press again"; the reset keeps
        // that finger out of the next case's first frame.
        engine::Loop::Reset();
        EXPECT_EQ(RunFrames(c.frames), c.expected);
    }
}

TEST_F(InputTest, MouseIsThePointerWhenNoFingerIsDown) {
    EXPECT_FALSE(Input::mousePresent());
    InputScript::PressMouse(0, {40, 60});
    Step();
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(40, 60, 0));
    EXPECT_EQ(Input::touchCount(), 0);

    // A move without a button event leaves the button held; what goes away after one frame is the
    // down edge.
    InputScript::MoveMouse({45, 70});
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(45, 70, 0));

    InputScript::ReleaseMouse(0, {50, 80});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(50, 80, 0));

    // A click holds the button for exactly one frame; fingers never drive the mouse.
    InputScript::Click({1, 2});
    // The finger lands far from the click, at 300,300, so a mouse position taken from it couldn't
    // be mistaken for 1,2.
    InputScript::Touch(0, TouchPhase::Began, {300, 300});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(1, 2, 0));
    // No new events: the release half of the click was held back a frame and comes out now, while
    // the finger is still down.
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(1, 2, 0));
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstTouchForItsWholeLife) {
    Input::set_multiTouchEnabled(false);
    const std::vector<std::function<void()>> frames = {
        [] {
            InputScript::Touch(0, TouchPhase::Began, {10, 10});
        },
        [] {
            InputScript::Touch(1, TouchPhase::Began, {20, 20});
        },
        [] {
            // The finger that isn't reported moves in the same frame as the reported one lifts;
            // the result shows the lift alone.
            InputScript::Touch(1, TouchPhase::Moved, {25, 25});
            InputScript::Touch(0, TouchPhase::Ended, {10, 10});
        },
        nullptr, // finger 1 is still down but was never the first touch
        [] {
            // Finger 1 leaves without a trace in the result. Finger 2 then goes down with no other
            // finger on the screen, so it becomes the first touch and is reported.
            InputScript::Touch(1, TouchPhase::Ended, {25, 25});
            InputScript::Touch(2, TouchPhase::Began, {30, 30});
        },
    };
    EXPECT_EQ(RunFrames(frames), (std::vector<std::string>{"0:Began@10,10", "0:Stationary@10,10",
                                                           "0:Ended@10,10", "", "2:Began@30,30"}));

    // The reset also turns multi-touch back on. The first two scripts are replayed to show that
    // the same events now report both fingers.
    engine::Loop::Reset();
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_EQ(RunFrames({frames[0], frames[1]}),
              (std::vector<std::string>{"0:Began@10,10", "0:Stationary@10,10 1:Began@20,20"}));
}

TEST_F(InputTest, KeysHaveOneDownAndOneUpEdge) {
    // The three flags are what GetKey, GetKeyDown and GetKeyUp must return after the step that
    // follows the script.
    struct Frame {
        std::function<void()> script;
        bool key, down, up;
    };
    const Frame frames[] = {
        {[] { InputScript::PressKey(KeyCode::Escape); }, true, true, false},
        {nullptr, true, false, false},
        {[] { InputScript::PressKey(KeyCode::Escape); }, true, false, false}, // already held
        {[] { InputScript::ReleaseKey(KeyCode::Escape); }, false, false, true},
        {nullptr, false, false, false},
        {[] { InputScript::TapKey(KeyCode::Escape); }, true, true, false},
        {nullptr, false, false, true},
    };
    int n = 0;
    // The rows are consecutive frames of one run with no reset between them, so each depends on
    // the key state the row before it left. TapKey in the sixth row, for one, needs the key to be
    // up, and its release shows in the seventh.
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(n++));
        if (f.script) {
            f.script();
        }
        Step();
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), f.key);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), f.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), f.up);
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    }
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesButtonsAndKeys) {
    InputScript::Touch(0, TouchPhase::Began, {10, 10});
    InputScript::PressMouse(0, {5, 5});
    InputScript::PressKey(KeyCode::Space);
    Step();
    // The loss comes a step after the presses, so everything is already held. The touch finishes
    // as Canceled at its last position, not as Ended, while button and key get their ordinary up
    // edge.
    InputScript::LoseFocus();
    Step();
    EXPECT_EQ(Touches(), "0:Canceled@10,10");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, SdlEventsAreScaledFromWindowPointsToDrawnPixels) {
    const Vector2 window{540, 960};
    const Vector2 output{1080, 1920}; // a 2x high-DPI screen
    // Zeroing the event leaves button.which at 0, which is not SDL_TOUCH_MOUSEID, so this first
    // press counts as a real mouse. At twice the window size, 100,200 becomes 200,400.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    engine::SdlInput::HandleEvent(e, window, output);
    e.button.which = SDL_TOUCH_MOUSEID; // a mouse event made up from a touch: dropped
    // A different x makes a leak visible: had this event got through, the mouse would end at x = 2
    // instead of 200.
    e.button.x = 1;
    engine::SdlInput::HandleEvent(e, window, output);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 7;
    f.tfinger.fingerId = 123456789;
    // SDL gives finger positions as fractions of the window, so they are multiplied by the output
    // size and not by the 2x factor: 0.5 * 1080 = 540 and 0.25 * 1920 = 480. SDL's large finger id
    // is reported as 0.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    engine::SdlInput::HandleEvent(f, window, output);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK; // Android's back button is the back key
    engine::SdlInput::HandleEvent(k, window, output);
    Step();

    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(200, 400, 0));
    EXPECT_EQ(Touches(), "0:Began@540,480");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    // The event is reused with just its type changed, so it carries the same SDL finger id and
    // ends the touch that was reported as finger 0.
    f.type = SDL_FINGERUP;
    engine::SdlInput::HandleEvent(f, window, output);
    Step();
    EXPECT_EQ(Touches(), "0:Ended@540,480");
}
