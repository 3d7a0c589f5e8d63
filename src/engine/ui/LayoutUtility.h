// The sizes an object asks of the layout: the largest answer of its enabled ILayoutElement
// components (Text, layout groups), 0 when it has none. Axis 0 is the width, 1 the height.
#pragma once

#include "engine/core/RectTransform.h"

namespace engine {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // At least the min size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // Sets the size along one axis, whatever the anchors stretch (sizeDelta takes the rest).
    static void SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size);
    // Objects a layout group arranges: active, not queued for destruction, with a RectTransform.
    static RectTransform* AsLayoutChild(Transform* child);
};

} // namespace engine
