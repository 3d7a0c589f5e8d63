// Collider2D: choosing the host body, turning the shape into Box2D fixtures, and keeping them in
// line with the transform, the layer and the shape fields.
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint64_t nextSerial = 1;

constexpr float Friction = 0.4f;
constexpr float Density = 1.0f;
// Tolerances for a collider riding on a body: reading a pose back through the hierarchy is not
// exact, and rebuilding on that noise would end and begin contacts every step.
constexpr float PositionTolerance = 1e-4f;
constexpr float AngleTolerance = 1e-3f; // degrees
constexpr float WeldDistanceSquared = 0.25f * b2_linearSlop * b2_linearSlop;
constexpr float MinimumArea = b2_linearSlop * b2_linearSlop;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

Vector2 Rotate(Vector2 v, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    float c = std::cos(a);
    float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Near(Vector2 a, Vector2 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// One convex piece waiting to become (or to update) a fixture.
struct PendingShape {
    b2Shape::Type type = b2Shape::e_polygon;
    b2PolygonShape polygon;
    b2CircleShape circle;
    const b2Shape* shape() const {
        return type == b2Shape::e_circle ? static_cast<const b2Shape*>(&circle) : &polygon;
    }
};

// Reused by every rebuild: nothing is allocated once the largest shape has been seen.
std::vector<PendingShape>& Pending() {
    static std::vector<PendingShape> shapes;
    return shapes;
}

// Box2D's polygon builder welds close points and gives up on flat outlines; such pieces are
// dropped here instead of letting it substitute a shape of its own.
bool MakePolygon(const Vector2* points, int count, b2PolygonShape& out) {
    b2Vec2 unique[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count && i < b2_maxPolygonVertices; ++i) {
        b2Vec2 p = ToB2(points[i]);
        bool welded = std::any_of(unique, unique + n, [p](const b2Vec2& q) {
            return b2DistanceSquared(p, q) < WeldDistanceSquared;
        });
        if (!welded) {
            unique[n++] = p;
        }
    }
    if (n < 3) {
        return false;
    }
    float twiceArea = 0.0f;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        twiceArea += b2Cross(unique[j], unique[i]);
    }
    if (std::fabs(twiceArea) * 0.5f < MinimumArea) {
        return false;
    }
    out.Set(unique, n);
    return true;
}

// Union of the fixtures' boxes; false when there are none.
bool FixturesBox(const std::vector<b2Fixture*>& fixtures, b2AABB& box) {
    for (size_t i = 0; i < fixtures.size(); ++i) {
        if (i == 0) {
            box = fixtures[i]->GetAABB(0);
        } else {
            box.Combine(fixtures[i]->GetAABB(0));
        }
    }
    return !fixtures.empty();
}

// Box2D leaves sleeping bodies alone when a static shape moves or changes under them.
void WakeBodiesIn(b2World& world, const b2AABB& box) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            if (fixture->GetBody()->GetType() != b2_staticBody) {
                fixture->GetBody()->SetAwake(true);
            }
            return true;
        }
    } waker;
    world.QueryAABB(&waker, box);
}

} // namespace

Vector2 Collider2D::ShapePlacement::Apply(Vector2 local) const {
    return position + Rotate({local.x * scale.x, local.y * scale.y}, angle * Mathf::Rad2Deg);
}

float Collider2D::ShapePlacement::maxScale() const {
    return std::max(std::fabs(scale.x), std::fabs(scale.y));
}

// Boxes and circles take one fixture; reserving it at creation keeps a pooled object's first
// entry into the world, during play, off the heap.
Collider2D::Collider2D() : _serial(nextSerial++) {
    _fixtures.reserve(1);
}

Collider2D::Collider2D(const Collider2D& other)
    : Component(other), _isTrigger(other._isTrigger), _offset(other._offset),
      _serial(nextSerial++) {
    _fixtures.reserve(1);
}

Collider2D::~Collider2D() {
    if (_registered) {
        RemoveFromWorld();
        Physics2D::Remove(this);
    }
}

void Collider2D::set_isTrigger(bool value) {
    if (value != _isTrigger) {
        _isTrigger = value;
        _shapeDirty = true;
    }
}

void Collider2D::set_offset(Vector2 value) {
    if (value != _offset) {
        _offset = value;
        _shapeDirty = true;
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (InWorld()) {
        return _hostRigidbody;
    }
    return gameObject() == nullptr ? nullptr : gameObject()->GetComponentInParent<Rigidbody2D>();
}

const std::string& Collider2D::tag() const {
    return gameObject()->tag();
}

bool Collider2D::CompareTag(const std::string& t) const {
    return gameObject()->CompareTag(t);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    Physics2D::SyncTransforms();
    if (!InWorld()) {
        return false;
    }
    return std::any_of(_fixtures.begin(), _fixtures.end(),
                       [point](b2Fixture* f) { return f->TestPoint(ToB2(point)); });
}

void Collider2D::OnEnable() {
    if (!_registered) {
        _registered = true;
        _shapeDirty = true;
        Physics2D::Add(this);
    }
}

void Collider2D::OnDisable() {
    if (_registered) {
        RemoveFromWorld();
        if (InWorld()) {
            // Refused inside a step: stay listed, so the next sync (or the end) takes it out.
            _shapeDirty = true;
            return;
        }
        Physics2D::Remove(this);
        _registered = false;
    }
}

void Collider2D::OnDestroy() {
    OnDisable();
}

bool Collider2D::InWorld() const {
    return _hostBody != nullptr && _generation == Physics2D::generation();
}

void Collider2D::Sync() {
    if (int layer = gameObject()->layer(); layer != _layer) {
        _layer = layer;
        for (b2Fixture* f : _fixtures) {
            f->Refilter();
        }
    }
    if (_shapeDirty || !InWorld()) {
        Rebuild();
        return;
    }
    Transform* t = transform();
    Vector3 p = t->position();
    float angle = t->eulerAngles().z;
    Vector3 s = t->lossyScale();
    Vector2 scale{s.x, s.y};
    if (_ownBody != nullptr) {
        if (scale != _builtScale) {
            Rebuild();
        } else if (Vector2{p.x, p.y} != _builtPosition || angle != _builtAngle) {
            // A static collider moved by game code (a recycled room) takes its body along.
            b2AABB box;
            bool any = FixturesBox(_fixtures, box);
            _ownBody->SetTransform(ToB2({p.x, p.y}), angle * Mathf::Deg2Rad);
            if (b2AABB after; any && FixturesBox(_fixtures, after)) {
                box.Combine(after);
                WakeBodiesIn(Physics2D::World(), box);
            }
            _builtPosition = {p.x, p.y};
            _builtAngle = angle;
        }
        return;
    }
    Transform* bodyTransform = _hostRigidbody->transform();
    Vector3 bp = bodyTransform->position();
    float bodyAngle = bodyTransform->eulerAngles().z;
    Vector2 relative = Rotate({p.x - bp.x, p.y - bp.y}, -bodyAngle);
    if (!Near(relative, _builtPosition, PositionTolerance) ||
        std::fabs(angle - bodyAngle - _builtAngle) > AngleTolerance ||
        !Near(scale, _builtScale, PositionTolerance)) {
        Rebuild();
    }
}

void Collider2D::Rebuild() {
    _shapeDirty = false;
    if (!_registered || !isActiveAndEnabled()) {
        RemoveFromWorld();
        return;
    }
    Rigidbody2D* rb = gameObject()->GetComponentInParent<Rigidbody2D>();
    Transform* t = transform();
    Vector3 p = t->position();
    float angle = t->eulerAngles().z;
    Vector3 s = t->lossyScale();

    ShapePlacement placement;
    placement.scale = {s.x, s.y};
    Vector2 builtPosition{p.x, p.y};
    float builtAngle = angle;
    if (rb != nullptr) {
        Transform* bodyTransform = rb->transform();
        Vector3 bp = bodyTransform->position();
        float bodyAngle = bodyTransform->eulerAngles().z;
        builtPosition = Rotate({p.x - bp.x, p.y - bp.y}, -bodyAngle);
        builtAngle = angle - bodyAngle;
        placement.position = builtPosition;
        placement.angle = builtAngle * Mathf::Deg2Rad;
    }

    class Collect : public ShapeSink {
    public:
        void Box(Vector2 center, float halfWidth, float halfHeight, float radians) override {
            if (halfWidth > 0.0f && halfHeight > 0.0f) {
                PendingShape& shape = Pending().emplace_back();
                shape.polygon.SetAsBox(halfWidth, halfHeight, ToB2(center), radians);
            }
        }
        void Circle(Vector2 center, float radius) override {
            if (radius > 0.0f) {
                PendingShape& shape = Pending().emplace_back();
                shape.type = b2Shape::e_circle;
                shape.circle.m_p = ToB2(center);
                shape.circle.m_radius = radius;
            }
        }
        void Polygon(const Vector2* points, int count) override {
            b2PolygonShape polygon;
            if (MakePolygon(points, count, polygon)) {
                Pending().emplace_back().polygon = polygon;
            }
        }
    } collect;
    Pending().clear();
    EmitShapes(placement, collect);
    const std::vector<PendingShape>& shapes = Pending();

    bool sameHost = InWorld() && (rb != nullptr ? _hostRigidbody == rb && _ownBody == nullptr
                                                : _ownBody != nullptr);
    bool sameLayout = sameHost && shapes.size() == _fixtures.size();
    for (size_t i = 0; sameLayout && i < shapes.size(); ++i) {
        sameLayout =
            _fixtures[i]->GetType() == shapes[i].type && _fixtures[i]->IsSensor() == _isTrigger;
    }

    if (sameLayout) {
        // Same pieces, new sizes or places: update them in place so that current contacts go on
        // (a tweened scale must not end and begin its pairs every step).
        for (size_t i = 0; i < shapes.size(); ++i) {
            b2Shape* target = _fixtures[i]->GetShape();
            if (shapes[i].type == b2Shape::e_circle) {
                *static_cast<b2CircleShape*>(target) = shapes[i].circle;
            } else {
                *static_cast<b2PolygonShape*>(target) = shapes[i].polygon;
            }
        }
        b2AABB box;
        bool any = FixturesBox(_fixtures, box);
        if (_ownBody != nullptr) {
            _ownBody->SetTransform(ToB2({p.x, p.y}), angle * Mathf::Deg2Rad);
        } else {
            // Re-placing the body at its own pose refreshes the broad-phase boxes.
            _hostBody->SetTransform(_hostBody->GetPosition(), _hostBody->GetAngle());
        }
        if (b2AABB after; any && FixturesBox(_fixtures, after)) {
            box.Combine(after);
            WakeBodiesIn(Physics2D::World(), box);
        }
    } else {
        RemoveFromWorld();
        b2World& world = Physics2D::World();
        if (rb != nullptr) {
            _hostBody = rb->EnsureBody();
            _hostRigidbody = rb;
        } else {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2({p.x, p.y});
            def.angle = angle * Mathf::Deg2Rad;
            _ownBody = world.CreateBody(&def);
            _hostBody = _ownBody;
        }
        _generation = Physics2D::generation();
        _layer = gameObject()->layer();
        for (const PendingShape& shape : shapes) {
            b2FixtureDef def;
            def.shape = shape.shape();
            def.density = Density;
            def.friction = Friction;
            def.isSensor = _isTrigger;
            def.userData.pointer = reinterpret_cast<uintptr_t>(this);
            _fixtures.push_back(_hostBody->CreateFixture(&def));
        }
        // A trigger switched on (a pooled coin) next to a resting body must still be found.
        if (b2AABB box; FixturesBox(_fixtures, box)) {
            WakeBodiesIn(world, box);
        }
    }
    if (_hostRigidbody != nullptr) {
        _hostRigidbody->ApplyMass();
        _hostBody->SetAwake(true);
    }
    _builtPosition = builtPosition;
    _builtAngle = builtAngle;
    _builtScale = placement.scale;
}

void Collider2D::RemoveFromWorld() {
    if (InWorld()) {
        if (Physics2D::RefuseWhileLocked("collider removed inside a physics callback")) {
            return;
        }
        if (_ownBody != nullptr) {
            Physics2D::World().DestroyBody(_ownBody);
        } else {
            for (b2Fixture* f : _fixtures) {
                _hostBody->DestroyFixture(f);
            }
            _hostRigidbody->ApplyMass();
        }
    }
    _fixtures.clear();
    _ownBody = nullptr;
    _hostBody = nullptr;
    _hostRigidbody = nullptr;
}

void Collider2D::ForgetFixtures() {
    _fixtures.clear();
    _ownBody = nullptr;
    _hostBody = nullptr;
    _hostRigidbody = nullptr;
    _shapeDirty = true;
}

} // namespace engine
