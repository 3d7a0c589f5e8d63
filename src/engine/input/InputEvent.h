// A raw input happening, as the SDL source and the scripted source queue it for the next poll.
// Positions are already in screen pixels (top-left origin, y down).
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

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
        FocusLost // cancels every touch and releases every button and key
    };
    Kind kind = Kind::MouseMove;
    int id = 0; // finger id, or mouse button (0 primary, 1 right, 2 middle)
    KeyCode key = KeyCode::None;
    Vector2 position;
};

} // namespace engine
