// Position, rotation (Euler degrees, z turns in the plane) and scale of a GameObject, and its
// place in the hierarchy (parent, children in sibling order).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
    DEEPSHOT_REFLECT(Transform);

public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    virtual Vector3 localPosition() const { return _localPosition; }
    virtual void set_localPosition(Vector3 p) {
        _localPosition = p;
        InvalidateWorld();
    }
    Vector3 position() const;
    void set_position(Vector3 p);

    Vector3 localEulerAngles() const { return _localEulerAngles; }
    void set_localEulerAngles(Vector3 e) {
        _localEulerAngles = e;
        InvalidateWorld();
    }
    // World rotation; only z is composed through the hierarchy (a 2D game).
    Vector3 eulerAngles() const;
    void set_eulerAngles(Vector3 e);

    Vector3 localScale() const { return _localScale; }
    void set_localScale(Vector3 s) {
        _localScale = s;
        InvalidateWorld();
    }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 delta) { set_position(position() + delta); }

    Transform* parent() const { return _parent; }
    // Keeps the world position when worldPositionStays is set, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    // Room for count children in all: objects parented here during play (pooled ones) then grow
    // nothing.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();

    // What a change touched, for the UI layout: a rect, the active flag or the parent (Rect), only
    // the place in the parent, by anchored position or sibling order (Position), or the list of
    // children (Children).
    enum class LayoutChange { Rect, Position, Children };
    // Passes the change on to RectTransform::layoutChanged; a plain transform has no layout.
    virtual void NotifyLayoutChanged(LayoutChange /*change*/) {}
    // Child by name, or a "/"-separated path of names below this transform; nullptr if absent.
    Transform* Find(std::string_view path) const;

protected:
    // Marks the cached world values of this transform and all below it stale. Everything that
    // changes a local value, the parent or (for rects) the layout calls it.
    void InvalidateWorld() {
        if (!_worldDirty) {
            InvalidateSubtree();
        }
    }
    // Recomputes what the world values need of this transform alone (a rect's size).
    virtual void RefreshLocalCache() const {}
    // Brings the cached world values up to date, parents first. A stale transform has only stale
    // transforms below it, so invalidation stops at the first stale one.
    void EnsureWorld() const {
        if (_worldDirty) {
            RefreshWorld();
        }
    }

private:
    friend class ObjectStore;
    void DetachFromParent();
    void InvalidateSubtree();
    void RefreshWorld() const;

    Vector3 _localPosition;
    Vector3 _localEulerAngles;
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable bool _worldDirty = true;
    mutable Vector3 _worldPosition;
    mutable float _worldAngle = 0.0f; // z, degrees
    mutable float _worldCos = 1.0f;
    mutable float _worldSin = 0.0f;
    mutable Vector3 _worldScale{1, 1, 1};
};

} // namespace engine
