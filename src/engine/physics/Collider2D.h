// Base of the 2D colliders: trigger flag, offset, the body the shape belongs to (the nearest
// Rigidbody2D in self or parents, else a static body of its own that follows the transform), and
// the Box2D fixtures it keeps in the world while it is active and enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
    DEEPSHOT_REFLECT(Collider2D);

public:
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    // A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and stops nothing. Changing it ends
    // the collider's current pairs.
    bool isTrigger() const { return _isTrigger; }
    void set_isTrigger(bool value);
    // Centre of the shape in the object's local space (scaled with it).
    Vector2 offset() const { return _offset; }
    void set_offset(Vector2 value);

    // The body this collider moves with; nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    // True when the point (world) lies inside the shape as the world last saw it.
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Where the shape goes in its body's frame: local point -> scale -> rotate -> translate.
    struct ShapePlacement {
        Vector2 position;
        float angle = 0.0f; // radians
        Vector2 scale{1.0f, 1.0f};
        Vector2 Apply(Vector2 local) const;
        // The larger of the absolute scales, for round shapes.
        float maxScale() const;
    };
    // Receives the convex pieces of a shape, already placed in the body's frame.
    class ShapeSink {
    public:
        virtual ~ShapeSink() = default;
        virtual void Box(Vector2 center, float halfWidth, float halfHeight, float radians) = 0;
        virtual void Circle(Vector2 center, float radius) = 0;
        // A convex polygon of at most 8 points; degenerate pieces are dropped.
        virtual void Polygon(const Vector2* points, int count) = 0;
    };
    virtual void EmitShapes(const ShapePlacement& placement, ShapeSink& sink) const = 0;
    // Subclasses call this when a shape field changes; the world picks it up before its next use.
    void MarkShapeChanged() { _shapeDirty = true; }

    bool _isTrigger = false;
    Vector2 _offset;

private:
    friend class Physics2D;
    friend class Rigidbody2D;

    bool InWorld() const;
    // Brings the fixtures in line with the shape, the host body and the transform.
    void Sync();
    // Places the shape again: in place when the pieces match, else new fixtures (which ends the
    // old ones' contacts, as a changed trigger flag or host body must).
    void Rebuild();
    void RemoveFromWorld();
    // The host body has gone (its Rigidbody2D was destroyed): rebuild on the next sync.
    void ForgetFixtures();

    uint64_t _serial = 0;
    uint32_t _generation = 0;
    bool _registered = false;
    bool _shapeDirty = true;
    int _layer = 0;
    b2Body* _ownBody = nullptr;  // static body of a collider without a Rigidbody2D
    b2Body* _hostBody = nullptr; // _ownBody or the Rigidbody2D's body
    Rigidbody2D* _hostRigidbody = nullptr;
    std::vector<b2Fixture*> _fixtures;
    // Pose the fixtures were built for: world pose for an own body, else relative to the host.
    Vector2 _builtPosition;
    float _builtAngle = 0.0f; // degrees
    Vector2 _builtScale{1.0f, 1.0f};
};

} // namespace engine
