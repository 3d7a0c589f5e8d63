// Pointer and key input as the game reads it: touches, the mouse and a few keys, with the
// edges (went down / went up) of the current frame. Sources (SDL, scripts) queue InputEvents;
// the loop's Poll at the start of a frame turns the queue into this frame's state.
//
// One edge per finger, mouse and key a frame: an event that would give the same thing a
// second edge in one poll (down and up, up and down again, a move after a press) stays queued,
// with everything after it, for the next poll. A quick tap thus shows Began in one frame and
// Ended in the next, and the order of events is never lost.
#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The kinds of device that have sent input since the last reset.
struct InputDevicesSeen {
    bool keyboard = false;
    bool mouse = false;
    bool touch = false;
    bool gamepad = false;
};

class Input {
public:
    // When off, only the first touch is reported; fingers added while it is down are ignored
    // until they lift.
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool enabled);

    // Touches of this frame in the order they began; ended ones are reported for one frame.
    static int touchCount();
    // A default touch for an index out of range.
    static const Touch& GetTouch(int index);

    // The device mouse (0 primary, 1 right, 2 middle); touches do not drive it.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels from the top-left, y down; z is 0.
    static Vector3 mousePosition();
    // True once any mouse event has been seen (a position of (0, 0) means nothing before).
    static bool mousePresent();

    // A key counts as held while the keyboard or any gamepad holds it; it goes down when the
    // first of them presses it and up when the last lets go.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Text typed since the last poll (UTF-8), in typing order; a '\b' stands for each
    // backspace. Empty when nothing was typed.
    static std::string_view inputString();

    static const InputDevicesSeen& devicesSeen();
    // The names of the gamepads connected since the last reset, in the order they came, each
    // once; and how many are connected now.
    static const std::vector<std::string>& gamepadNames();
    static int gamepadCount();

    // Source side: queues an event for the next poll.
    static void QueueEvent(const InputEvent& event);
    static size_t queuedEventCount();

    // Loop side (frame step 1): consumes the queue into this frame's state.
    static void Poll();
    // Loop side, after the UI has had this frame's input: the rest of the frame reads no
    // touches, buttons, keys or text (a full-screen ad has them). The next Poll ends it.
    static void WithholdFromGame();
    // Forgets every touch, button, key and queued event; multi-touch back on.
    static void Reset();
};

} // namespace engine
