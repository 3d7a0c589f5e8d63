// What of a canvas cannot be seen or hit, for the draw walk and the pointer raycast to leave
// out: a rect that lies wholly outside the screen (a screen parked off the canvas) together
// with everything below it, as what a rect holds is placed within or about it.
#pragma once

#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasCulling {
public:
    // The box around the rect as placed in canvas world space (screen pixels, y up): min is
    // the bottom-left corner.
    static void WorldBounds(const RectTransform& rect, Vector2& min, Vector2& max);
    // Whether t holds children and its rect lies wholly outside a screen of that many pixels;
    // false for a plain transform. A leaf is left to its own draw or hit test.
    static bool OutsideScreen(const Transform& t, int screenWidth, int screenHeight);
};

} // namespace engine
