// Combining the layout answers of an object's components.
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"

#include <algorithm>

namespace engine {

namespace {

// Answers layout questions about one object by asking its components and keeping the largest
// reply, so several elements on one object do not add up. Disabled components and those queued for
// destruction are passed over, and a negative reply counts as 0. Layout groups use these answers
// to size the children they control.
template <class Fn> float Largest(const RectTransform& rect, Fn ask) {
    float best = 0.0f;
    for (const auto& c : rect.gameObject()->components()) {
        const ILayoutElement* e = c->AsInterface<ILayoutElement>();
        if (e != nullptr && c->enabled() && !c->destroyQueued()) {
            best = std::max(best, ask(*e));
        }
    }
    return best;
}

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Largest(rect, [axis](const ILayoutElement& e) { return e.minSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred =
        Largest(rect, [axis](const ILayoutElement& e) { return e.preferredSize(axis); });
    // Keeps preferred from falling below min even when the two come from different components.
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Largest(rect, [axis](const ILayoutElement& e) { return e.flexibleSize(axis); });
}

void LayoutUtility::SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size) {
    Vector2 parent = rect.parentSize();
    Vector2 span = rect.anchorMax() - rect.anchorMin();
    Vector2 delta = rect.sizeDelta();
    // The anchors already supply their span of the parent: for size 150 in a parent of 200, full
    // stretch needs -50 and point anchors need 150.
    Axis(delta, axis) = size - Axis(parent, axis) * Axis(span, axis);
    rect.set_sizeDelta(delta);
}

RectTransform* LayoutUtility::AsLayoutChild(Transform* child) {
    const GameObject* go = child->gameObject();
    if (!go->activeSelf() || go->destroyQueued()) {
        return nullptr;
    }
    return go->rectTransform();
}

} // namespace engine
