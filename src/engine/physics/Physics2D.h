// The 2D physics world: one Box2D world stepped once per fixed step, the 32x32 layer collision
// matrix, point and ray queries, and the contact events collected during a step and handed to
// both objects' components after it.
//
// Events: OnTriggerEnter2D/Exit2D for pairs where either collider is a trigger, OnCollisionEnter2D
// for solid pairs, once per collider pair. Each goes to the active, enabled components of the
// collider's object and, when its body sits on another object, of that one too. Switching a
// collider off (its object, the component, or its body's `simulated`) ends its pairs with an exit
// at the next dispatch. A collider destroyed, or queued for it, takes part in no further event:
// there would be no collider to hand over.
#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

class b2World;
class b2Fixture;
class b2Contact;

namespace engine {

class Collider2D;
class Rigidbody2D;

// What the world holds, enabled bodies only: the measure of its cost in a run report.
struct PhysicsCounts {
    int staticSolids = 0;  // solid fixtures on static bodies
    int staticSensors = 0; // sensor fixtures on static bodies
    int dynamicBodies = 0;
    int kinematicBodies = 0;
};

// Closest hit of a ray; converts to false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int32_t AllLayers = -1;
    static constexpr int LayerCount = 32;
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    // World units per second squared; (0, -9.81) after Reset.
    static Vector2 gravity();
    static void set_gravity(Vector2 g);

    // Layers 0..31; other values are ignored. Pairs already touching end at the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // A collider (trigger or solid) containing the point on a layer of the mask; nullptr if none.
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = AllLayers);
    // Every such collider, each once, into results (cleared first); returns the count.
    static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results,
                               int32_t layerMask = AllLayers);
    // Closest collider along the ray within distance (world units); direction need not be unit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e5f,
                                int32_t layerMask = AllLayers);

    // Pushes transforms moved by game code (and changed shapes and layers) to the world. The
    // step and the queries call it; call it only to look at bodies between steps.
    static void SyncTransforms();
    // True while Box2D is inside a step; game code never runs then (events are queued). Calls
    // that would change the world then are refused and logged, in every build, as Box2D does.
    static bool isLocked();
    // Walks the world's bodies; allocates nothing.
    static PhysicsCounts Counts();

    // Loop side: one fixed step of `step` seconds, then the contact events of it.
    static void Simulate(float step);
    // Drops the world, the matrix, gravity and every queued event (program end, tests).
    static void Reset();

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class ContactListener2D;
    friend struct Physics2DTestAccess; // tests hold the lock as a step does

    // Logs the refused call and returns true while the world is locked.
    static bool RefuseWhileLocked(const char* what);
    static void SetLocked(bool locked);

    static b2World& World();
    static bool HasWorld();
    // Changes with every Reset, so components can tell that their Box2D pointers went with it.
    static uint32_t generation();
    static void Add(Collider2D* collider);
    static void Remove(Collider2D* collider);
    static void Add(Rigidbody2D* body);
    static void Remove(Rigidbody2D* body);
    static const std::vector<Collider2D*>& Colliders();
    static bool LayersCollide(int layer1, int layer2);

    static bool ShouldCollide(b2Fixture* a, b2Fixture* b);
    static void BeginContact(b2Contact* contact);
    static void EndContact(b2Contact* contact);
    static void UpdateKinematicTriggers();
    static void Dispatch();
};

} // namespace engine
