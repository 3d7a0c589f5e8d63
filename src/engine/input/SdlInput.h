// The SDL input source: turns mouse, finger, keyboard and window events into InputEvents in
// screen pixels. Mouse events made up from touches (and the reverse) are dropped, so each
// device is seen once. Minimising, focus and the app's background switches become the loop's
// application pause state.
#pragma once

#include "engine/math/Vector2.h"

#include <string>
#include <vector>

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
    // Names of the game controllers plugged in since the program started, in order.
    static const std::vector<std::string>& gamepadsSeen();
};

} // namespace engine
