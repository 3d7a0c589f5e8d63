// Transform of a UI element: anchors in the parent rectangle, pivot, anchored position and size.
// The anchored position is stored; the local position follows from it and the parent's rect.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f; // left edge, relative to the pivot
    float y = 0.0f; // bottom edge, relative to the pivot
    float width = 0.0f;
    float height = 0.0f;
};

class RectTransform : public Transform {
    DEEPSHOT_REFLECT(RectTransform);

public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vector3 localPosition() const override;
    void set_localPosition(Vector3 p) override;

    Vector2 anchorMin() const { return _anchorMin; }
    void set_anchorMin(Vector2 v) { Set(_anchorMin, v, LayoutChange::Rect); }
    Vector2 anchorMax() const { return _anchorMax; }
    void set_anchorMax(Vector2 v) { Set(_anchorMax, v, LayoutChange::Rect); }
    Vector2 pivot() const { return _pivot; }
    void set_pivot(Vector2 v) { Set(_pivot, v, LayoutChange::Rect); }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void set_anchoredPosition(Vector2 v) { Set(_anchoredPosition, v, LayoutChange::Position); }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void set_sizeDelta(Vector2 v) { Set(_sizeDelta, v, LayoutChange::Rect); }

    // Size of this rectangle: its size delta plus the stretched share of the parent's size.
    Vector2 size() const {
        EnsureWorld();
        return _size;
    }
    Rect rect() const;
    // Size of the area the anchors refer to: the parent rect, or the root size for a root.
    Vector2 parentSize() const;
    // Size given to root rectangles (the canvas sets it to its scaled screen size).
    void set_rootSize(Vector2 v) { Set(_rootSize, v, LayoutChange::Rect); }
    // Takes anchors, pivot, anchored position, size and root size of another rect.
    void CopyLayout(const RectTransform& other);

    // Told of every change a UI layout may read (engine/ui sets it, so that layout runs only
    // when something changed); may be null.
    static inline void (*layoutChanged)(RectTransform& changed, LayoutChange change) = nullptr;
    void NotifyLayoutChanged(LayoutChange change) override {
        if (layoutChanged != nullptr) {
            layoutChanged(*this, change);
        }
    }

private:
    void Set(Vector2& field, Vector2 value, LayoutChange change) {
        if (field != value) {
            field = value;
            InvalidateWorld();
            NotifyLayoutChanged(change);
        }
    }
    Vector2 AnchorReference() const;
    void RefreshLocalCache() const override;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    float _z = 0.0f;
    Vector2 _rootSize;
    mutable Vector2 _size; // size(), kept with the world cache
};

} // namespace engine
