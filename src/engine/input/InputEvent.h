// A raw input happening, as the SDL source and the scripted source queue it for the next poll.
// Positions are already in screen pixels (top-left origin, y down).
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

struct InputEvent {
    enum class Kind : int32_t {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        KeyUp,
        FocusLost,      // cancels every touch and releases every button and key
        Text,           // typed characters (UTF-8) in text; "\b" is one backspace
        GamepadAdded,   // id: the pad's instance id; text: its name (cut to fit)
        GamepadRemoved, // id: the pad's instance id
    };
    // The id of a key event: which device holds the key.
    static constexpr int KeyboardSource = 0;
    static constexpr int GamepadSource = 1;
    static constexpr size_t TextCapacity = 32; // SDL's text-input chunk, terminator included
    Kind kind = Kind::MouseMove;
    // Finger id, mouse button (0 primary, 1 right, 2 middle), key source or gamepad id.
    int id = 0;
    KeyCode key = KeyCode::None;
    Vector2 position;
    // Kind::Text and GamepadAdded only; always terminated. Fixed, so queueing typed text does not
    // allocate.
    std::array<char, TextCapacity> text{};
};

} // namespace engine
