// The scripted input source for tests, the autoplay bot and repeatable runs: each call queues
// one event for the next input poll (no clock involved). Positions are screen pixels from the
// top-left, y down.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <string_view>

namespace engine {

class InputScript {
public:
    // Began, Moved, Ended or Canceled for that finger; Stationary queues nothing.
    static void Touch(int fingerId, TouchPhase phase, Vector2 position);
    // Down and up at one point: Began in the next frame, Ended in the one after.
    static void Tap(int fingerId, Vector2 position);

    static void MoveMouse(Vector2 position);
    // Moves the mouse there, then presses or releases the button (0 primary).
    static void PressMouse(int button, Vector2 position);
    static void ReleaseMouse(int button, Vector2 position);
    // Press then release: the button is down for one frame.
    static void Click(Vector2 position);

    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Press then release: GetKeyDown in the next frame, GetKeyUp in the one after.
    static void TapKey(KeyCode key);

    // Typed text (UTF-8) for Input::inputString; "\b" is a backspace.
    static void TypeText(std::string_view text);

    // The window lost focus: touches cancel, buttons and keys release.
    static void LoseFocus();
};

} // namespace engine
