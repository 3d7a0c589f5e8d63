// The row and column arithmetic shared by the two layout groups.
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

namespace engine {

namespace {

// Sizes and places a group's children one axis at a time, with the same code for rows and columns:
// the axis index picks x or y, and comparing it with isVertical() tells whether the pass runs
// along the line of children or across it. GetChildSizes supplies what each child asks for,
// CalcAlongAxis combines that into the group's own totals, and SetLayout turns the totals and the
// rect's current size into positions. A parent layout reads the same totals through minSize,
// preferredSize and flexibleSize.
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float AxisOf(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Point anchors at the parent's top-left; the size on the other axis is kept as it was.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Read before the anchors move, because a stretched rect's size depends on them. Once both
    // anchors are the same point, sizeDelta is the size itself.
    Vector2 current = child.size();
    Axis(current, axis) = size;
    child.set_anchorMin({0.0f, 1.0f});
    child.set_anchorMax({0.0f, 1.0f});
    child.set_sizeDelta(current);
    Vector2 anchored = child.anchoredPosition();
    Vector2 pivot = child.pivot();
    // Distances down from the top anchor are negative, and the pivot lies (1 - pivot.y) of the
    // height below the top edge: pos 10, size 40, pivot 0.5 gives -30.
    Axis(anchored, axis) = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
    child.set_anchoredPosition(anchored);
}

} // namespace

void LayoutGroup::QueueLayout() {
    if (auto* rt = gameObject() != nullptr ? gameObject()->rectTransform() : nullptr) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

void LayoutGroup::OnEnable() {
    QueueLayout();
}

void LayoutGroup::OnDisable() {
    QueueLayout();
}

float LayoutGroup::alignment(int axis) const {
    // The value is read as row * 3 + column, so 5 is column 2 and row 1: 1.0 on x, 0.5 on y.
    int a = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

LayoutGroup::ChildSizes LayoutGroup::GetChildSizes(const RectTransform& child, int axis) const {
    ChildSizes s;
    // A child the group does not resize asks for exactly the size it has, so min and preferred are
    // equal and it cannot shrink.
    if (!controls(axis)) {
        s.min = AxisOf(child.size(), axis);
        s.preferred = s.min;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expands(axis)) {
        s.flexible = std::max(s.flexible, 1.0f);
    }
    return s;
}

LayoutGroup::Totals LayoutGroup::CalcAlongAxis(int axis) const {
    // True when this axis crosses the line of children: x for a column, y for a row.
    const bool across = isVertical() != (axis == 1);
    const float pad = paddingAlong(axis);
    // Starting from the padding means a group without children still asks for its padding.
    Totals t{pad, pad, 0.0f};
    int count = 0;
    for (Transform* c : transform()->children()) {
        const RectTransform* child = LayoutUtility::AsLayoutChild(c);
        if (child == nullptr) {
            continue;
        }
        ++count;
        ChildSizes s = GetChildSizes(*child, axis);
        if (across) {
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        } else {
            t.min += s.min + _spacing;
            t.preferred += s.preferred + _spacing;
            t.flexible += s.flexible;
        }
    }
    // The loop adds one spacing per child, one more than there are gaps: padding 10, spacing 5 and
    // mins 20 and 30 give 70, then 65.
    if (!across && count > 0) {
        t.min -= _spacing;
        t.preferred -= _spacing;
    }
    t.preferred = std::max(t.preferred, t.min);
    return t;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    auto* rt = static_cast<const RectTransform*>(transform());
    // A negative surplus is kept, so content too large for the rect spills over the side opposite
    // its alignment.
    float surplus = AxisOf(rt->size(), axis) - (requiredWithoutPadding + paddingAlong(axis));
    return (axis == 0 ? _padding.left : _padding.top) + surplus * alignment(axis);
}

void LayoutGroup::SetLayout(int axis) {
    auto* rt = gameObject()->rectTransform();
    if (rt == nullptr) {
        return;
    }
    const float size = AxisOf(rt->size(), axis);
    const bool across = isVertical() != (axis == 1);
    if (across) {
        const float inner = size - paddingAlong(axis);
        for (Transform* c : transform()->children()) {
            RectTransform* child = LayoutUtility::AsLayoutChild(c);
            if (child == nullptr) {
                continue;
            }
            ChildSizes s = GetChildSizes(*child, axis);
            // With inner 80, min 20 and preferred 50, a child gets 50, or 80 if it is flexible;
            // min wins even when it exceeds inner.
            float required =
                Mathf::Clamp(inner, s.min, s.flexible > 0.0f ? std::max(size, s.min) : s.preferred);
            float start = StartOffset(axis, required);
            if (controls(axis)) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float own = AxisOf(child->size(), axis);
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment(axis), own);
            }
        }
        return;
    }
    Totals totals = CalcAlongAxis(axis);
    float pos = axis == 0 ? _padding.left : _padding.top;
    float perFlexible = 0.0f;
    float surplus = size - totals.preferred;
    if (surplus > 0.0f) {
        if (totals.flexible == 0.0f) {
            // StartOffset adds the padding itself, so it is taken out of the total here.
            pos = StartOffset(axis, totals.preferred - paddingAlong(axis));
        } else {
            perFlexible = surplus / totals.flexible;
        }
    }
    // Short of room, every child shrinks alike from its preferred toward its min size.
    float minToPreferred = 1.0f;
    // Equal totals would divide by zero. With min 60, preferred 100 and size 80 the factor is 0.5,
    // so a child of min 20 and preferred 40 gets 30.
    if (totals.min != totals.preferred) {
        minToPreferred = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
    }
    for (Transform* c : transform()->children()) {
        RectTransform* child = LayoutUtility::AsLayoutChild(c);
        if (child == nullptr) {
            continue;
        }
        ChildSizes s = GetChildSizes(*child, axis);
        float childSize =
            Mathf::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
        if (controls(axis)) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = AxisOf(child->size(), axis);
            // The child keeps its size and is aligned in its cell: cell 50, own 30, alignment 0.5
            // moves it by 10. The next position still advances by the whole cell.
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment(axis), own);
        }
        pos += childSize + _spacing;
    }
}

float LayoutGroup::minSize(int axis) const {
    return CalcAlongAxis(axis).min;
}

float LayoutGroup::preferredSize(int axis) const {
    return CalcAlongAxis(axis).preferred;
}

float LayoutGroup::flexibleSize(int axis) const {
    return CalcAlongAxis(axis).flexible;
}

} // namespace engine
