// A rectangular mask: everything drawn on its object and below it is cut to its rectangle (the
// renderer's clip rect), and pointer hits outside that rectangle pass through it. Masks nest:
// the visible part is the overlap of every enabled mask above.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectMask2D : public Component {
    DEEPSHOT_REFLECT(RectMask2D);

public:
    // May be null when the object was made without a RectTransform (then nothing is masked).
    RectTransform* rectTransform() const;
    // The box around the rectangle as placed in canvas world space (screen pixels, y up):
    // min is the bottom-left corner. False without a RectTransform.
    bool WorldBounds(Vector2& min, Vector2& max) const;
    // Whether a screen point (pixels, top-left, y down) is inside the masked area.
    bool ContainsScreenPoint(Vector2 screenPosition) const;
};

} // namespace engine
