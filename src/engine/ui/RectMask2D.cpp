// Bounds of the mask rectangle and its registration; the renderer and the event system apply it.
#include "engine/ui/RectMask2D.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCulling.h"

namespace engine {

// Turns the object's rect into world-space bounds and tests screen points against them, edges
// included.
RectTransform* RectMask2D::rectTransform() const {
    return gameObject()->rectTransform();
}

bool RectMask2D::WorldBounds(Vector2& min, Vector2& max) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return false;
    }
    CanvasCulling::WorldBounds(*rt, min, max);
    return true;
}

bool RectMask2D::ContainsScreenPoint(Vector2 screenPosition) const {
    Vector2 min, max;
    if (!WorldBounds(min, max)) {
        // Without a rectangle there is nothing to cut to, so every point counts as inside.
        return true;
    }
    // The bounds have y up while the screen point has y down, so it is converted before comparing.
    Vector3 p = Canvas::ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// The mask registers no fields of its own.
template <> void ComponentRegistration<RectMask2D>::Describe(TypeBuilder<RectMask2D>&) {
}
DEEPSHOT_REGISTER(RectMask2D);

} // namespace engine
