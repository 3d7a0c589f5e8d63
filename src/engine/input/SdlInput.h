// The SDL input source: turns mouse, finger, keyboard and window events into InputEvents in
// screen pixels. Mouse events made up from touches (and the reverse) are dropped, so each
// device is seen once. Minimising, focus and the app's background switches become the loop's
// application pause state. Game controllers are opened as they are plugged in and closed as they
// go; their buttons and left stick become keys (gamepad-held, see Input::GetKey):
//   A: Space (press, the finger)   B: Escape (back)   Start: Pause
//   d-pad and left stick: the arrow keys (the stick past half way, let go under a quarter)
#pragma once

#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // windowSize is in window points (SDL's mouse units), outputSize in drawn pixels; on a
    // high-DPI screen they differ and positions are scaled to pixels. gameOrigin is where the
    // game's picture starts in the window's pixels (the letterbox bars before it), so positions
    // arrive in the game's own pixels.
    static void HandleEvent(const SDL_Event& event, Vector2 windowSize, Vector2 outputSize,
                            Vector2 gameOrigin = {});
    // Closes every open game controller (before SDL shuts down).
    static void CloseGamepads();
};

} // namespace engine
