// World/local conversions and hierarchy edits for Transform.
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Keeps local values and serves world position, angle and scale from a lazily filled cache. A
// change to a local value or the parent marks the cache stale downwards, and the next world read
// refreshes it through EnsureWorld, ancestors first. World setters convert through the parent and
// end in the local setters, so they invalidate by the same route. SetParent moves a transform
// between child lists and ObjectStore's root list. Of the fields here, a copy takes only the local
// values and starts without parent or children.
Transform::Transform(const Transform& other)
    : Component(other), _localPosition(other._localPosition),
      _localEulerAngles(other._localEulerAngles), _localScale(other._localScale) {
}

Transform::~Transform() = default;

void Transform::InvalidateSubtree() {
    _worldDirty = true;
    for (Transform* child : _children) {
        child->InvalidateWorld();
    }
}

// Scale and angle are accumulated from this transform upwards, in the order they always were, so
// the cached values are the very floats the walks gave.
void Transform::RefreshWorld() const {
    if (_parent != nullptr) {
        _parent->EnsureWorld();
    }
    RefreshLocalCache();
    Vector3 s = _localScale;
    float z = _localEulerAngles.z;
    for (Transform* t = _parent; t != nullptr; t = t->_parent) {
        s = Vector3::Scale(s, t->_localScale);
        z += t->_localEulerAngles.z;
    }
    _worldScale = s;
    _worldAngle = z;
    float a = z * Mathf::Deg2Rad;
    _worldCos = std::cos(a);
    _worldSin = std::sin(a);
    // Needs the parent's cache, refreshed above, and follows RefreshLocalCache because
    // localPosition() is virtual and an override may rely on what that call computes.
    _worldPosition =
        _parent == nullptr ? localPosition() : _parent->TransformPoint(localPosition());
    _worldDirty = false;
}

// Scales first, then turns about z, then adds the world position. With scale 2 and angle 90, local
// (1, 0) becomes (2, 0) and then (0, 2), measured from this transform.
Vector3 Transform::TransformPoint(Vector3 local) const {
    EnsureWorld();
    Vector3 s = _worldScale;
    float x = local.x * s.x;
    float y = local.y * s.y;
    Vector3 origin = _worldPosition;
    return {origin.x + x * _worldCos - y * _worldSin, origin.y + x * _worldSin + y * _worldCos,
            origin.z + local.z * s.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    float a = -eulerAngles().z * Mathf::Deg2Rad;
    Vector3 d = world - position();
    float x = d.x * std::cos(a) - d.y * std::sin(a);
    float y = d.x * std::sin(a) + d.y * std::cos(a);
    // An axis scaled to zero has no inverse; its local coordinate becomes 0 instead of infinity or
    // NaN.
    auto div = [](float v, float by) { return by == 0.0f ? 0.0f : v / by; };
    return {div(x, s.x), div(y, s.y), div(d.z, s.z)};
}

Vector3 Transform::position() const {
    EnsureWorld();
    return _worldPosition;
}

void Transform::set_position(Vector3 p) {
    set_localPosition(_parent == nullptr ? p : _parent->InverseTransformPoint(p));
}

Vector3 Transform::eulerAngles() const {
    EnsureWorld();
    return {_localEulerAngles.x, _localEulerAngles.y, _worldAngle};
}

void Transform::set_eulerAngles(Vector3 e) {
    // Only z is relative to the parent: a wanted 90 under a parent at 30 stores 60, while x and y
    // are stored as given.
    float parentZ = _parent == nullptr ? 0.0f : _parent->eulerAngles().z;
    set_localEulerAngles({e.x, e.y, e.z - parentZ});
}

Vector3 Transform::lossyScale() const {
    EnsureWorld();
    return _worldScale;
}

void Transform::DetachFromParent() {
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
        InvalidateWorld();
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // Starts at the new parent itself, so parenting a transform to itself is caught too, and runs
    // before any change, so a refusal leaves the hierarchy as it was.
    for (Transform* t = parent; t != nullptr; t = t->_parent) {
        if (t == this) {
            Application::ReportLog("SetParent would make a cycle", gameObject()->name(),
                                   LogType::Error);
            return;
        }
    }
    // The active state and world pose must be read while the old parent is still linked; later
    // they would follow from the new one.
    bool wasActive = gameObject()->activeInHierarchy();
    Vector3 worldPos = position();
    Vector3 worldEuler = eulerAngles();
    if (_parent == nullptr) {
        ObjectStore::RemoveRoot(this);
    } else {
        _parent->NotifyLayoutChanged(LayoutChange::Children);
    }
    DetachFromParent();
    _parent = parent;
    InvalidateWorld();
    if (parent != nullptr) {
        parent->_children.push_back(this);
    } else {
        ObjectStore::AddRoot(this);
    }
    if (worldPositionStays) {
        // Only position and rotation are restored. The local scale is kept, so lossyScale()
        // changes when the parents' scales differ.
        set_position(worldPos);
        set_eulerAngles(worldEuler);
    }
    NotifyLayoutChanged(LayoutChange::Rect);
    gameObject()->PropagateActive(wasActive);
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent != nullptr ? _parent->_children : ObjectStore::Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        ObjectStore::SetRootSiblingIndex(this, index);
        return;
    }
    auto& list = _parent->_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so index counts places among the other siblings: moving A to 1 in
    // [A, B, C] gives [B, A, C], and the largest int lands at the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    NotifyLayoutChanged(LayoutChange::Position);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first live child of that name in sibling order is taken, without backtracking: with
        // two children named "a", "a/b" fails if only the second has a "b". An empty path skips
        // the loop and returns this transform.
        for (Transform* child : current->_children) {
            if (child->gameObject()->name() == head && !child->gameObject()->destroyQueued()) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
