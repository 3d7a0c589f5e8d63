// Gamepads through SDL's virtual joystick: plugging one in and out while the game runs, and what
// each button and the left stick become (the keys the menus and the run read).
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "fixtures/DisplayFixture.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::KeyCode;

// The tests attach a virtual SDL controller, set its buttons and axes, and read the resulting keys
// back through Input. Attach plugs a device in and runs a frame so that the game opens it, and
// Stick then finds that opened device. A value set on the device reaches Input only through Frame,
// so each change is followed by one before anything is checked.
class GamepadTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        Open(54, 96);
        // Controller support has to be running before a virtual device is attached. A fatal
        // failure here makes GoogleTest skip the test body.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    // Display::Close in TearDown closes the pads and shuts SDL down.

    // A frame with SDL's events pumped first, as a window's frame has.
    static void Frame() {
        // Polling first puts SDL's changes into the input that the following Step works with, so a
        // button set before Frame can be checked right after it.
        engine::Display::PollEvents();
        Step();
    }
    static int Attach() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        // A function returning a value cannot use ASSERT_GE, so a failed attach is reported here
        // and the negative index still goes back to the caller.
        EXPECT_GE(index, 0) << SDL_GetError();
        Frame();
        return index;
    }
    // The virtual device as the game opened it.
    static SDL_Joystick* Stick(int index) {
        // SDL finds a joystick by instance id only while it is open, so the result is null if the
        // game has not opened the device; callers check for that before using it.
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }
};

} // namespace

TEST_F(GamepadTest, PluggedInAndOutWhileRunningAndItsHeldKeysLetGo) {
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(Input::devicesSeen().gamepad);
    const int index = Attach();
    SDL_Joystick* stick = Stick(index);
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_TRUE(Input::devicesSeen().gamepad);
    EXPECT_EQ(Input::gamepadNames(), std::vector<std::string>{"Virtual Controller"});

    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    // The A button is still down when the device goes. The key must not stay held, and the same
    // frame has to report it as released.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));

    // A second one comes in as the first did; the name is listed once.
    Attach();
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_EQ(Input::gamepadNames().size(), 1u);
}

TEST_F(GamepadTest, ButtonsAndLeftStickBecomeTheGameKeys) {
    SDL_Joystick* stick = Stick(Attach());
    ASSERT_NE(stick, nullptr);
    struct Case {
        const char* what;
        int button; // -1: the stick
        int axis;
        Sint16 value;
        KeyCode key; // None: no key at all
    };
    // Button rows leave axis and value at 0 because they are not read. SDL's y axis grows
    // downward, so -30000 on it is up.
    const Case cases[] = {
        {"A is the finger and the press", SDL_CONTROLLER_BUTTON_A, 0, 0, KeyCode::Space},
        {"B is back", SDL_CONTROLLER_BUTTON_B, 0, 0, KeyCode::Escape},
        {"Start pauses", SDL_CONTROLLER_BUTTON_START, 0, 0, KeyCode::Pause},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, KeyCode::UpArrow},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, KeyCode::DownArrow},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, KeyCode::LeftArrow},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, KeyCode::RightArrow},
        {"X does nothing", SDL_CONTROLLER_BUTTON_X, 0, 0, KeyCode::None},
        {"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -30000, KeyCode::LeftArrow},
        {"stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 30000, KeyCode::RightArrow},
        {"stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -30000, KeyCode::UpArrow},
        {"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 30000, KeyCode::DownArrow},
        {"stick a little right", -1, SDL_CONTROLLER_AXIS_LEFTX, 12000, KeyCode::None},
        {"right stick", -1, SDL_CONTROLLER_AXIS_RIGHTX, 30000, KeyCode::None},
    };
    // Return and Tab belong to no row. They are here so that a control which pressed an extra key
    // would fail the check.
    const KeyCode all[] = {KeyCode::Space,      KeyCode::Escape,    KeyCode::Pause,
                           KeyCode::UpArrow,    KeyCode::DownArrow, KeyCode::LeftArrow,
                           KeyCode::RightArrow, KeyCode::Return,    KeyCode::Tab};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SDL_CONTROLLER_BUTTON_A is 0, so zero has to count as a button and only -1 selects the
        // stick.
        if (c.button >= 0) {
            SDL_JoystickSetVirtualButton(stick, c.button, 1);
        } else {
            SDL_JoystickSetVirtualAxis(stick, c.axis, c.value);
        }
        Frame();
        for (KeyCode key : all) {
            EXPECT_EQ(Input::GetKeyDown(key), key == c.key) << engine::EnumToName(key);
        }
        // Back to rest before the next row, or a key still held would give no new GetKeyDown
        // there.
        if (c.button >= 0) {
            SDL_JoystickSetVirtualButton(stick, c.button, 0);
        } else {
            SDL_JoystickSetVirtualAxis(stick, c.axis, 0);
        }
        Frame();
        // For a row with no key both sides are false, so it passes without asking GetKeyUp about
        // None.
        EXPECT_EQ(c.key != KeyCode::None && Input::GetKeyUp(c.key), c.key != KeyCode::None);
    }
    // The stick pressed past half way lets go only under a quarter.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 20000);
    Frame();
    // Of the full 32767, 20000 is about 0.61 and presses, 10000 is about 0.31 and keeps the key
    // held, and 5000 is about 0.15 and releases it. From rest even 12000 did not press, so the
    // result depends on the earlier state.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 10000);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 5000);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
}

TEST_F(GamepadTest, KeyboardAndGamepadHoldingOneKeyReleaseItTogether) {
    SDL_Joystick* stick = Stick(Attach());
    ASSERT_NE(stick, nullptr);
    Input::QueueEvent({engine::InputEvent::Kind::KeyDown,
                       engine::InputEvent::KeyboardSource,
                       KeyCode::Space,
                       {}});
    Frame();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    Frame();
    // The key went down from two sources, so the keyboard's release alone must neither let it go
    // nor report a key-up; that comes when the pad releases it too.
    Input::QueueEvent(
        {engine::InputEvent::Kind::KeyUp, engine::InputEvent::KeyboardSource, KeyCode::Space, {}});
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)); // the pad still holds it
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}
