// Pointer and key input as the game reads it. This holds the switches the game sets at start;
// touches, the mouse and keys are added with the character's controls.
#pragma once

namespace engine {

class Input {
public:
    // When off, only the first touch is reported.
    static bool multiTouchEnabled() { return _multiTouchEnabled; }
    static void set_multiTouchEnabled(bool enabled) { _multiTouchEnabled = enabled; }
    static void Reset() { _multiTouchEnabled = true; }

private:
    static inline bool _multiTouchEnabled = true;
};

} // namespace engine
