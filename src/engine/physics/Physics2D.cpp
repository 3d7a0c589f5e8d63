// The world and its step: transforms pushed in, Box2D stepped, poses written back, contact
// events collected as handles during the step and handed to the components after it.
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectStore.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <memory>

namespace engine {

// Box2D's callbacks, forwarded to Physics2D; they only record, never call game code.
class ContactListener2D : public b2ContactListener, public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return Physics2D::ShouldCollide(a, b);
    }
    // Box2D calls these two in the middle of Step, and EndContact also when a touching fixture or
    // body is destroyed outside a step, so what they record may wait in the pending list until the
    // next Dispatch.
    void BeginContact(b2Contact* contact) override { Physics2D::BeginContact(contact); }
    void EndContact(b2Contact* contact) override { Physics2D::EndContact(contact); }
};

namespace {

// Used twice: by a fresh State and by Reset, which puts it back after a game changed gravity.
constexpr Vector2 DefaultGravity{0.0f, -9.81f};
// Reserved up front so that a running game's steps allocate nothing of their own.
constexpr size_t EventCapacity = 256;
// Sizes the touching list and both overlap lists. Going past it is allowed: the vectors then grow
// with an allocation.
constexpr size_t PairCapacity = 512;
constexpr size_t ComponentCapacity = 1024; // enabled colliders, and bodies
// Exits caused by the hooks themselves (an object switched off in OnTriggerEnter2D) are handed
// out in the same dispatch; the bound only guards against hooks that feed each other.
constexpr int MaxDispatchRounds = 4;

// One contact change waiting for Dispatch. The colliders are held as Ref handles because a hook
// delivered earlier may remove one of them; Deliver looks both up again and drops the event when
// either is gone.
struct ContactEvent {
    enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    // Solid contacts only, copied as they began.
    Vector2 velocityA;
    Vector2 velocityB;
    Vector2 normal; // from a toward b
    // 0 to 2, the number of valid entries in points. It stays 0 for triggers.
    int pointCount = 0;
    std::array<Vector2, 2> points;
};

// Touching fixture pairs per collider pair: a collider made of several pieces enters once.
struct TouchCount {
    // a and b serve only as keys to compare by address, in the order of the contact that created
    // the entry. Box2D may give the next piece's fixtures the other way round, so lookups must
    // test both orders.
    Collider2D* a;
    Collider2D* b;
    int count;
};

// Trigger overlaps that Box2D does not report (no dynamic body among the two), kept sorted.
struct OverlapPair {
    // The smaller serial comes first, so a pair found from either side gives the same key.
    // Ordering and equality use the serials alone, not the handles.
    uint64_t serialA;
    uint64_t serialB;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    bool operator<(const OverlapPair& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool operator==(const OverlapPair& o) const {
        return serialA == o.serialA && serialB == o.serialB;
    }
};

struct State {
    std::unique_ptr<b2World> world;
    ContactListener2D listener;
    Vector2 gravity = DefaultGravity;
    // Kept symmetric: a change to bit j of masks[i] must also change bit i of masks[j], because
    // LayersCollide reads just one of the two.
    std::array<uint32_t, Physics2D::LayerCount> masks; // bit j of masks[i]: i and j collide
    std::vector<Collider2D*> colliders;                // enabled, in enable order
    std::vector<Rigidbody2D*> bodies;
    std::vector<ContactEvent> pending;
    std::vector<ContactEvent> dispatching;
    std::vector<TouchCount> touching;
    std::vector<OverlapPair> overlaps;
    // The pairs of the previous step, against which the new list is compared to find enters and
    // exits.
    std::vector<OverlapPair> overlapsBefore;
    // Starts at 1 while a collider's _generation starts at 0, so a collider that was never built
    // does not match the current world by accident.
    uint32_t generation = 1;
    bool locked = false; // inside b2World::Step

    State() {
        // All bits set: every layer collides with every other until IgnoreLayerCollision says
        // otherwise.
        masks.fill(~0u);
        colliders.reserve(ComponentCapacity);
        bodies.reserve(ComponentCapacity);
        pending.reserve(EventCapacity);
        dispatching.reserve(EventCapacity);
        touching.reserve(PairCapacity);
        overlaps.reserve(PairCapacity);
        overlapsBefore.reserve(PairCapacity);
    }
};

// Never destroyed: components may outlive static destruction order at program exit.
State& S() {
    static State* state = new State();
    return *state;
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    // The fixture's user data holds the Collider2D pointer as an integer. Zero turns into nullptr,
    // which the callers check for before using the result.
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

int LayerIndex(int layer) {
    // Layers out of range count as layer 0, so -1 gives index 0. This keeps the array index and
    // the shift in LayerBit within bounds.
    return layer >= 0 && layer < Physics2D::LayerCount ? layer : 0;
}

uint32_t LayerBit(int layer) {
    return 1u << LayerIndex(layer);
}

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Gone, or on its way out at the end of the frame: it takes part in no more events.
bool Live(Collider2D* c) {
    // Both the component and its object are tested, since either can be queued for destruction
    // without the other. The null test covers a Ref whose collider no longer exists.
    return c != nullptr && !c->destroyQueued() && !c->gameObject()->destroyQueued();
}

// Calls the hook on the active, enabled components of the collider's object and, when its body
// sits on another object, of that one too. Stops as soon as either collider is on its way out.
template <class Call>
void ForComponents(Collider2D* self, Collider2D* other, const char* hook, const Call& call) {
    GameObject* own = self->gameObject();
    Rigidbody2D* body = self->attachedRigidbody();
    GameObject* bodyObject = body != nullptr ? body->gameObject() : nullptr;
    // When the body sits on the collider's own object the second entry becomes nullptr, so that
    // object's components are not called twice for one event.
    for (GameObject* target : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (target == nullptr) {
            continue;
        }
        // Components added by a hook are not told about a contact that began before them.
        size_t count = target->components().size();
        // The size is read again on each pass because a hook may remove components, and an index
        // is used because adding one may reallocate the vector and invalidate iterators.
        for (size_t i = 0; i < count && i < target->components().size(); ++i) {
            // Tested before each component rather than once, as the hook just called may have
            // queued either collider for destruction.
            if (!Live(self) || !Live(other)) {
                return;
            }
            Component* c = target->components()[i].get();
            if (c->destroyQueued() || !c->isActiveAndEnabled()) {
                continue;
            }
            ObjectStore::Guard(*c, hook, [c, &call] { call(*c); });
        }
    }
}

// Builds one side's view of the contact. The event is stored once, in a and b order, so the
// velocity difference and the normal have to be turned round for one of the sides.
Collision2D MakeCollision(const ContactEvent& e, Collider2D* self, Collider2D* other,
                          bool selfIsA) {
    Collision2D collision;
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = other->attachedRigidbody();
    collision.otherRigidbody = self->attachedRigidbody();
    // Other minus self. With velocityA (3, 0) and velocityB (0, 0), a is told (-3, 0) and b is
    // told (3, 0).
    collision.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
        // The stored normal runs from a toward b, but the receiver expects it to point at itself:
        // a gets it negated, b as it is.
        collision.contacts[static_cast<size_t>(i)] = {e.points[static_cast<size_t>(i)],
                                                      selfIsA ? -e.normal : e.normal};
    }
    return collision;
}

// Tells a's side first, then b's. If a hook on a's side queues either collider for destruction,
// the second ForComponents call returns before reaching any component of b's.
void Deliver(const ContactEvent& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!Live(a) || !Live(b)) {
        return;
    }
    switch (e.kind) {
    case ContactEvent::Kind::TriggerEnter:
        ForComponents(a, b, "OnTriggerEnter2D", [b](Component& c) { c.OnTriggerEnter2D(b); });
        ForComponents(b, a, "OnTriggerEnter2D", [a](Component& c) { c.OnTriggerEnter2D(a); });
        break;
    case ContactEvent::Kind::TriggerExit:
        ForComponents(a, b, "OnTriggerExit2D", [b](Component& c) { c.OnTriggerExit2D(b); });
        ForComponents(b, a, "OnTriggerExit2D", [a](Component& c) { c.OnTriggerExit2D(a); });
        break;
    case ContactEvent::Kind::CollisionEnter: {
        // Lives on this stack frame and is passed to the hooks from here, so a component that
        // wants the data later has to copy it.
        Collision2D forA = MakeCollision(e, a, b, true);
        ForComponents(a, b, "OnCollisionEnter2D",
                      [&forA](Component& c) { c.OnCollisionEnter2D(forA); });
        Collision2D forB = MakeCollision(e, b, a, false);
        ForComponents(b, a, "OnCollisionEnter2D",
                      [&forB](Component& c) { c.OnCollisionEnter2D(forB); });
        break;
    }
    }
}

void PushTrigger(ContactEvent::Kind kind, Collider2D* a, Collider2D* b) {
    ContactEvent& e = S().pending.emplace_back();
    e.kind = kind;
    e.a = Ref<Collider2D>(a);
    e.b = Ref<Collider2D>(b);
}

} // namespace

Vector2 Physics2D::gravity() {
    return S().gravity;
}

void Physics2D::set_gravity(Vector2 g) {
    // Stored even without a world, because World() reads it when it creates one; an existing world
    // has to be told separately.
    S().gravity = g;
    if (HasWorld()) {
        S().world->SetGravity(ToB2(g));
    }
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The range test comes first, so a bad layer is ignored without a log entry, while a call
    // during the step is logged as an error.
    if (layer1 < 0 || layer1 >= LayerCount || layer2 < 0 || layer2 >= LayerCount ||
        RefuseWhileLocked("collision matrix changed inside a physics callback")) {
        return;
    }
    auto& s = S();
    if (ignore) {
        // For layers 2 and 5, masks[2] loses bit 5 and masks[5] loses bit 2. With layer1 equal to
        // layer2 both lines touch the same bit, which does no harm.
        s.masks[static_cast<size_t>(layer1)] &= ~(1u << layer2);
        s.masks[static_cast<size_t>(layer2)] &= ~(1u << layer1);
    } else {
        s.masks[static_cast<size_t>(layer1)] |= 1u << layer2;
        s.masks[static_cast<size_t>(layer2)] |= 1u << layer1;
    }
    if (!HasWorld()) {
        return;
    }
    for (Collider2D* c : s.colliders) {
        if (c->InWorld()) {
            for (b2Fixture* f : c->_fixtures) {
                // Box2D asks the filter when a pair is created, not on every step. Refilter makes
                // it ask again for existing pairs, which would otherwise go on under the old
                // matrix.
                f->Refilter();
            }
        }
    }
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= LayerCount || layer2 < 0 || layer2 >= LayerCount) {
        return false;
    }
    return !LayersCollide(layer1, layer2);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    // Brings the fixtures up to date first, so the query sees transforms that game code moved
    // since the last step.
    SyncTransforms();
    if (!HasWorld()) {
        return nullptr;
    }
    struct Query : b2QueryCallback {
        b2Vec2 point;
        uint32_t mask = 0;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* c = ColliderOf(fixture);
            // The tree query compares bounding boxes only, so TestPoint makes the exact check.
            // Returning true goes on to the next candidate, false ends the query.
            if (c == nullptr || (mask & LayerBit(c->_layer)) == 0 || !fixture->TestPoint(point)) {
                return true;
            }
            // The first match in the tree's own order wins; where shapes overlap, that order says
            // nothing about which one is in front.
            found = c;
            return false;
        }
    } query;
    query.point = ToB2(point);
    // Keeps the bit pattern, so a mask of -1 becomes all ones and accepts every layer.
    query.mask = static_cast<uint32_t>(layerMask);
    S().world->QueryAABB(&query, b2AABB{query.point, query.point});
    return query.found;
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results,
                               int32_t layerMask) {
    // Cleared before the early return, so without a world the caller gets an empty list and not
    // the results of an earlier call.
    results.clear();
    SyncTransforms();
    if (!HasWorld()) {
        return 0;
    }
    struct Query : b2QueryCallback {
        b2Vec2 point;
        uint32_t mask = 0;
        std::vector<Collider2D*>* out = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* c = ColliderOf(fixture);
            // A collider made of several pieces has several fixtures and can be reported more than
            // once; the search through the results keeps it to one entry.
            if (c != nullptr && (mask & LayerBit(c->_layer)) != 0 && fixture->TestPoint(point) &&
                std::find(out->begin(), out->end(), c) == out->end()) {
                out->push_back(c);
            }
            return true;
        }
    } query;
    query.point = ToB2(point);
    query.mask = static_cast<uint32_t>(layerMask);
    query.out = &results;
    S().world->QueryAABB(&query, b2AABB{query.point, query.point});
    return static_cast<int>(results.size());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                int32_t layerMask) {
    SyncTransforms();
    Vector2 unit = direction.normalized();
    // Box2D needs two distinct end points for a ray, so a zero direction or a distance that is not
    // positive returns an empty hit without casting.
    if (!HasWorld() || distance <= 0.0f || unit == Vector2{}) {
        return {};
    }
    struct Cast : b2RayCastCallback {
        uint32_t mask = 0;
        float length = 0.0f;
        RaycastHit2D hit;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = ColliderOf(fixture);
            if (c == nullptr || (mask & LayerBit(c->_layer)) == 0) {
                // A negative return value makes Box2D skip this fixture and leave the ray at its
                // current length, so a filtered layer does not block what lies behind it.
                return -1.0f;
            }
            // Box2D reports hits in no fixed order, but each accepted one shortens the ray, so the
            // last one written is the nearest. The distance comes from the fraction: 0.25 of a ray
            // of length 10 is 2.5.
            hit = {c, FromB2(point), FromB2(normal), fraction * length, fraction};
            return fraction; // clip: only closer hits are reported from here on
        }
    } cast;
    cast.mask = static_cast<uint32_t>(layerMask);
    cast.length = distance;
    S().world->RayCast(&cast, ToB2(origin), ToB2(origin + unit * distance));
    return cast.hit;
}

void Physics2D::SyncTransforms() {
    auto& s = S();
    // With no world and nothing enabled there is nothing to sync, and the lock check with its
    // error log is skipped too.
    if (!HasWorld() && s.colliders.empty() && s.bodies.empty()) {
        return;
    }
    if (RefuseWhileLocked("transforms synced inside a physics callback")) {
        return;
    }
    // Bodies go before colliders, because a collider's placement is relative to its host body and
    // must be compared with the body's new pose.
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        s.bodies[i]->PushTransform(false);
    }
    for (size_t i = 0; i < s.colliders.size(); ++i) {
        s.colliders[i]->Sync();
    }
}

bool Physics2D::isLocked() {
    return S().locked;
}

// Guard for calls that would change the world. Box2D does not allow that during Step, so the
// caller must return when this gives true; the attempt is logged as an error.
bool Physics2D::RefuseWhileLocked(const char* what) {
    if (!S().locked) {
        return false;
    }
    Application::ReportLog(what, "Physics2D (world locked)", LogType::Error);
    return true;
}

void Physics2D::SetLocked(bool locked) {
    S().locked = locked;
}

// Static bodies are counted by fixture, moving ones by body: three solid pieces on a static body
// add 3 to staticSolids, while the same three on a dynamic body add 1 to dynamicBodies.
PhysicsCounts Physics2D::Counts() {
    PhysicsCounts counts;
    if (!HasWorld()) {
        return counts;
    }
    for (const b2Body* body = S().world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (!body->IsEnabled()) {
            continue;
        }
        switch (body->GetType()) {
        case b2_staticBody:
            for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                // The conditional yields one of the two counters itself, not a copy, so the
                // increment lands in the chosen field.
                ++(f->IsSensor() ? counts.staticSensors : counts.staticSolids);
            }
            break;
        case b2_dynamicBody:
            ++counts.dynamicBodies;
            break;
        case b2_kinematicBody:
            ++counts.kinematicBodies;
            break;
        }
    }
    return counts;
}

void Physics2D::Simulate(float step) {
    auto& s = S();
    // Must run before the world check, since the first sync may be what creates the world.
    SyncTransforms();
    if (!HasWorld()) {
        return;
    }
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        s.bodies[i]->BeginMove(step);
    }
    // Locked for Step alone. The hooks run later from Dispatch, when the world is open again, so
    // they may change colliders, bodies and the collision matrix.
    SetLocked(true);
    s.world->Step(step, VelocityIterations, PositionIterations);
    SetLocked(false);
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        // Runs for each body before its pose is written back to the transform, and before any hook
        // can read that transform.
        s.bodies[i]->EndMove();
        s.bodies[i]->PullTransform();
    }
    // After the step, so it tests the poses the kinematic bodies ended on, and before Dispatch, so
    // its events go out together with those Box2D reported.
    UpdateKinematicTriggers();
    Dispatch();
}

void Physics2D::Reset() {
    auto& s = S();
    // Destroying the world frees its bodies and fixtures, so pointers to them kept in components
    // are dead from here on.
    s.world.reset();
    s.gravity = DefaultGravity;
    s.masks.fill(~0u);
    s.colliders.clear();
    s.bodies.clear();
    s.pending.clear();
    s.dispatching.clear();
    s.touching.clear();
    s.overlaps.clear();
    s.overlapsBefore.clear();
    // Sets the coming world apart from the old one: a component that noted the earlier number can
    // tell that its body and fixture pointers belong to a world that is gone.
    ++s.generation;
}

b2World& Physics2D::World() {
    auto& s = S();
    // Created on first use, so a game without physics never has a world. Code that only wants to
    // look should ask HasWorld first, because calling this creates one.
    if (!s.world) {
        s.world = std::make_unique<b2World>(ToB2(s.gravity));
        s.world->SetContactListener(&s.listener);
        // Replaces Box2D's default filter, so the category, mask and group values of a fixture
        // play no part: the layer matrix decides.
        s.world->SetContactFilter(&s.listener);
    }
    return *s.world;
}

bool Physics2D::HasWorld() {
    return S().world != nullptr;
}

uint32_t Physics2D::generation() {
    return S().generation;
}

void Physics2D::Add(Collider2D* collider) {
    S().colliders.push_back(collider);
}

void Physics2D::Remove(Collider2D* collider) {
    // Does nothing when the collider is not listed, as after a Reset, and keeps the others in
    // enable order.
    std::erase(S().colliders, collider);
}

void Physics2D::Add(Rigidbody2D* body) {
    S().bodies.push_back(body);
}

void Physics2D::Remove(Rigidbody2D* body) {
    std::erase(S().bodies, body);
}

const std::vector<Collider2D*>& Physics2D::Colliders() {
    return S().colliders;
}

bool Physics2D::LayersCollide(int layer1, int layer2) {
    return (S().masks[static_cast<size_t>(LayerIndex(layer1))] & LayerBit(layer2)) != 0;
}

bool Physics2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    // A fixture without a collider has no layer to look up, so it is let through.
    return ca == nullptr || cb == nullptr || LayersCollide(ca->_layer, cb->_layer);
}

void Physics2D::BeginContact(b2Contact* contact) {
    auto& s = S();
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (a == nullptr || b == nullptr) {
        return;
    }
    // A further piece of a pair that already touches raises the count and sends no event: three
    // touching pieces count 1, 2, 3 but enter once.
    for (TouchCount& t : s.touching) {
        if ((t.a == a && t.b == b) || (t.a == b && t.b == a)) {
            ++t.count;
            return;
        }
    }
    s.touching.push_back({a, b, 1});
    // One sensor is enough to make the pair a trigger overlap. It has no impact to describe, so
    // velocities and points are left unset.
    if (fa->IsSensor() || fb->IsSensor()) {
        PushTrigger(ContactEvent::Kind::TriggerEnter, a, b);
        return;
    }
    ContactEvent& e = s.pending.emplace_back();
    e.kind = ContactEvent::Kind::CollisionEnter;
    e.a = Ref<Collider2D>(a);
    e.b = Ref<Collider2D>(b);
    // Read now because the solver may change the velocities once this callback returns; by the
    // time the hooks run, the speed of the impact would be lost.
    e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
    e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from fixture A to fixture B, which matches the order of e.a and e.b
    // set above.
    e.normal = FromB2(manifold.normal);
    // Limited to b2_maxManifoldPoints, which is 2, the size of the points array.
    e.pointCount = std::min(contact->GetManifold()->pointCount, b2_maxManifoldPoints);
    for (int i = 0; i < e.pointCount; ++i) {
        e.points[static_cast<size_t>(i)] = FromB2(manifold.points[i]);
    }
}

void Physics2D::EndContact(b2Contact* contact) {
    auto& s = S();
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    auto it = std::find_if(s.touching.begin(), s.touching.end(), [a, b](const TouchCount& t) {
        return (t.a == a && t.b == b) || (t.a == b && t.b == a);
    });
    // A contact without a collider was never listed, so nothing is found and the count must not be
    // touched. Otherwise the pair ends only when its last touching piece lets go.
    if (it == s.touching.end() || --it->count > 0) {
        return;
    }
    *it = s.touching.back();
    // The last entry was copied over the ended one, so removal moves nothing else. The order of
    // the list carries no meaning.
    s.touching.pop_back();
    // Solid pairs are dropped from the list without an event, as there is no exit kind for
    // collisions.
    if (fa->IsSensor() || fb->IsSensor()) {
        PushTrigger(ContactEvent::Kind::TriggerExit, a, b);
    }
}

void Physics2D::UpdateKinematicTriggers() {
    auto& s = S();
    s.overlaps.clear();
    // Box2D only pairs shapes when one body is dynamic; a kinematic trigger (or a kinematic body
    // entering a static trigger) is found here by querying around the kinematic shapes.
    struct Finder : b2QueryCallback {
        b2Fixture* self = nullptr;
        std::vector<OverlapPair>* out = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ownBody = self->GetBody();
            b2Body* otherBody = other->GetBody();
            // Skips pieces of the same body, pairs with a dynamic body (Box2D reports those
            // through BeginContact, and they would enter twice), two solid shapes, and layers that
            // ignore each other.
            if (otherBody == ownBody || otherBody->GetType() == b2_dynamicBody ||
                (!self->IsSensor() && !other->IsSensor()) ||
                !Physics2D::ShouldCollide(self, other)) {
                return true;
            }
            Collider2D* a = ColliderOf(self);
            Collider2D* b = ColliderOf(other);
            // The query matches Box2D's enlarged bounding boxes, so the shapes themselves are
            // tested here. Child index 0 is enough because boxes, circles and polygons have a
            // single child.
            if (a == nullptr || b == nullptr ||
                !b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, ownBody->GetTransform(),
                               otherBody->GetTransform())) {
                return true;
            }
            // Two kinematic bodies find each other, once from each side. Ordering by serial makes
            // both finds equal: serials 7 and 4 become (4, 7) each time.
            if (b->_serial < a->_serial) {
                std::swap(a, b);
            }
            out->push_back({a->_serial, b->_serial, Ref<Collider2D>(a), Ref<Collider2D>(b)});
            return true;
        }
    } finder;
    finder.out = &s.overlaps;
    // Only kinematic bodies start a query. A static trigger is found from the side of the
    // kinematic body that overlaps it, and two static shapes are not looked at.
    for (Rigidbody2D* rb : s.bodies) {
        if (!rb->HasBody() || !rb->_body->IsEnabled() || rb->_body->GetType() != b2_kinematicBody) {
            continue;
        }
        for (b2Fixture* f = rb->_body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            finder.self = f;
            s.world->QueryAABB(&finder, f->GetAABB(0));
        }
    }
    std::sort(s.overlaps.begin(), s.overlaps.end());
    // Pairs found from both sides or through several pieces collapse into one. unique removes only
    // neighbours, so the sort has to come first.
    s.overlaps.erase(std::unique(s.overlaps.begin(), s.overlaps.end()), s.overlaps.end());
    // Both lists are sorted: walk them together for the pairs that began and ended.
    size_t i = 0;
    size_t j = 0;
    // Example: now (1,2), (3,4) and before (1,2), (2,5). The first pair is in both and sends
    // nothing, (2,5) is smaller than (3,4) and exits, then the old list is used up and (3,4)
    // enters.
    while (i < s.overlaps.size() || j < s.overlapsBefore.size()) {
        if (j == s.overlapsBefore.size() ||
            (i < s.overlaps.size() && s.overlaps[i] < s.overlapsBefore[j])) {
            PushTrigger(ContactEvent::Kind::TriggerEnter, s.overlaps[i].a.get(),
                        s.overlaps[i].b.get());
            ++i;
        } else if (i == s.overlaps.size() || s.overlapsBefore[j] < s.overlaps[i]) {
            // Copies the stored handles instead of going through raw pointers, since a collider of
            // an ended pair may have been destroyed since the last step; Deliver then drops the
            // event.
            ContactEvent& e = s.pending.emplace_back();
            e.kind = ContactEvent::Kind::TriggerExit;
            e.a = s.overlapsBefore[j].a;
            e.b = s.overlapsBefore[j].b;
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // This step's pairs become the ones to compare with next time. The older list is cleared at
    // the next call, and swapping keeps the storage of both.
    s.overlaps.swap(s.overlapsBefore);
}

void Physics2D::Dispatch() {
    auto& s = S();
    for (int round = 0; round < MaxDispatchRounds && !s.pending.empty(); ++round) {
        // Hooks may add events to pending while this round is handed out, so the round works on a
        // list of its own. dispatching is empty at this point, which leaves pending empty for the
        // new ones. Events still pending after the last round wait for the next Dispatch.
        s.dispatching.swap(s.pending);
        for (size_t i = 0; i < s.dispatching.size(); ++i) {
            Deliver(s.dispatching[i]);
        }
        s.dispatching.clear();
    }
}

} // namespace engine
