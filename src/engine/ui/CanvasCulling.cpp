// Screen bounds of rects, after the rules in CanvasCulling.h.
#include "engine/ui/CanvasCulling.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// The corners as TransformPoint places them, with the rect's origin, scale and turn found once
// rather than once a corner: each of those walks the hierarchy above.
void CanvasCulling::WorldBounds(const RectTransform& rect, Vector2& min, Vector2& max) {
    const Rect r = rect.rect();
    const Vector3 origin = rect.position();
    const Vector3 scale = rect.lossyScale();
    const float angle = rect.eulerAngles().z * Mathf::Deg2Rad;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (float cx : {r.x, r.x + r.width}) {
        for (float cy : {r.y, r.y + r.height}) {
            const float x = cx * scale.x;
            const float y = cy * scale.y;
            const float wx = origin.x + x * cos - y * sin;
            const float wy = origin.y + x * sin + y * cos;
            min = {std::min(min.x, wx), std::min(min.y, wy)};
            max = {std::max(max.x, wx), std::max(max.y, wy)};
        }
    }
}

bool CanvasCulling::OutsideScreen(const Transform& t, int screenWidth, int screenHeight) {
    if (t.children().empty()) {
        return false;
    }
    const RectTransform* rect = t.gameObject()->rectTransform();
    if (rect == nullptr) {
        return false;
    }
    Vector2 min, max;
    WorldBounds(*rect, min, max);
    return max.x < 0.0f || max.y < 0.0f || min.x > static_cast<float>(screenWidth) ||
           min.y > static_cast<float>(screenHeight);
}

} // namespace engine
