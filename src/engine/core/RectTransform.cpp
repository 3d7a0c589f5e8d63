// Anchor arithmetic of RectTransform.
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Derives a UI rectangle's size, edges and local position from its anchors and its parent's rect.
// A size depends on the parent's size, so the calculation climbs the parent chain until ParentRect
// gives null. localPosition adds the anchor reference point to the anchored position, and
// set_localPosition subtracts the same point, so the two are inverses.
const RectTransform* ParentRect(const Transform* parent) {
    return parent == nullptr ? nullptr : parent->gameObject()->rectTransform();
}

} // namespace

// Writes the fields directly instead of through Set, so the whole copy sends one notification,
// even when nothing differed.
void RectTransform::CopyLayout(const RectTransform& other) {
    _anchorMin = other._anchorMin;
    _anchorMax = other._anchorMax;
    _pivot = other._pivot;
    _anchoredPosition = other._anchoredPosition;
    _sizeDelta = other._sizeDelta;
    _z = other._z;
    _rootSize = other._rootSize;
    InvalidateWorld();
    NotifyLayoutChanged(LayoutChange::Rect);
}

Vector2 RectTransform::parentSize() const {
    if (auto* p = ParentRect(parent())) {
        return p->size();
    }
    return _rootSize;
}

void RectTransform::RefreshLocalCache() const {
    Vector2 ps = parentSize();
    // With anchors 0 and 1, a parent width of 800 and a delta of -20 give 780; equal anchors leave
    // the delta alone.
    _size = {_sizeDelta.x + ps.x * (_anchorMax.x - _anchorMin.x),
             _sizeDelta.y + ps.y * (_anchorMax.y - _anchorMin.y)};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

// The point of the parent rect (relative to the parent's pivot) that the anchored position is
// measured from: the anchors' box, interpolated at this rect's pivot.
Vector2 RectTransform::AnchorReference() const {
    auto* p = ParentRect(parent());
    if (p == nullptr) {
        return {};
    }
    Rect pr = p->rect();
    // Anchors 0 and 1 with pivot 0.25 give 0.25, a quarter of the way across the parent.
    float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector3 RectTransform::localPosition() const {
    Vector2 ref = AnchorReference();
    return {ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, _z};
}

void RectTransform::set_localPosition(Vector3 p) {
    Vector2 ref = AnchorReference();
    // Depth bypasses Set, so it must invalidate here; a change of z alone sends no layout
    // notification.
    if (_z != p.z) {
        _z = p.z;
        InvalidateWorld();
    }
    Set(_anchoredPosition, {p.x - ref.x, p.y - ref.y}, LayoutChange::Position);
}

} // namespace engine
