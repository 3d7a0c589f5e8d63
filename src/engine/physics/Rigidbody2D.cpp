// Rigidbody2D: the Box2D body behind the component, its settings, and the pose sync with the
// Transform around each step.
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ComponentRegistry.h"

#include <box2d/box2d.h>

#include <vector>

namespace engine {

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

} // namespace

// The Box2D pointer, registration, velocity and synced pose keep their defaults, so two components
// never own the same body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other), _bodyType(other._bodyType), _gravityScale(other._gravityScale),
      _mass(other._mass), _drag(other._drag), _angularDrag(other._angularDrag),
      _freezeRotation(other._freezeRotation), _simulated(other._simulated),
      _sleepingAllowed(other._sleepingAllowed) {
}

Rigidbody2D::~Rigidbody2D() {
    if (_registered) {
        Physics2D::Remove(this);
    }
    DestroyBody();
}

// A Reset of the world frees its bodies but leaves this pointer set. The generation tells such a
// stale pointer apart, so ask here before using _body.
bool Rigidbody2D::HasBody() const {
    return _body != nullptr && _generation == Physics2D::generation();
}

// Setting the current type returns before the lock check and logs nothing. Without a body only the
// field changes, and EnsureBody reads it later.
void Rigidbody2D::set_bodyType(RigidbodyType2D type) {
    if (type == _bodyType || (HasBody() && Physics2D::RefuseWhileLocked(
                                               "body type changed inside a physics callback"))) {
        return;
    }
    _bodyType = type;
    if (HasBody()) {
        _body->SetType(ToB2(type));
        // SetType makes Box2D recompute the mass from the fixture densities, which drops the
        // chosen mass.
        ApplyMass();
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (!HasBody()) {
        return _velocity;
    }
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vector2 v) {
    // Kept even when a body exists: a body created later, for example after a Reset, starts with
    // the last value set here.
    _velocity = v;
    if (HasBody()) {
        _body->SetLinearVelocity(ToB2(v));
    }
}

float Rigidbody2D::angularVelocity() const {
    return HasBody() ? _body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::set_angularVelocity(float degreesPerSecond) {
    // Box2D would keep turning a fixed-rotation body that is given a spin.
    _angularVelocity = _freezeRotation ? 0.0f : degreesPerSecond;
    if (HasBody()) {
        _body->SetAngularVelocity(_angularVelocity * Mathf::Deg2Rad);
    }
}

void Rigidbody2D::set_gravityScale(float scale) {
    _gravityScale = scale;
    if (HasBody()) {
        _body->SetGravityScale(scale);
        // Box2D does not integrate a sleeping body, so it would hang still under its new gravity
        // scale until something touched it.
        WakeUp();
    }
}

void Rigidbody2D::set_mass(float kilograms) {
    _mass = kilograms;
    ApplyMass();
}

void Rigidbody2D::set_drag(float value) {
    _drag = value;
    if (HasBody()) {
        _body->SetLinearDamping(value);
    }
}

void Rigidbody2D::set_angularDrag(float value) {
    _angularDrag = value;
    if (HasBody()) {
        _body->SetAngularDamping(value);
    }
}

void Rigidbody2D::set_freezeRotation(bool value) {
    _freezeRotation = value;
    if (value) {
        _angularVelocity = 0.0f;
    }
    if (HasBody()) {
        // SetFixedRotation also resets the mass data, hence the ApplyMass after it.
        _body->SetFixedRotation(value);
        ApplyMass();
    }
}

void Rigidbody2D::set_simulated(bool value) {
    // Only a real change on an existing body can be refused, and then the field keeps its old
    // value so that it still matches the body.
    if (value != _simulated && HasBody() &&
        Physics2D::RefuseWhileLocked("body switched inside a physics callback")) {
        return;
    }
    _simulated = value;
    UpdateEnabled();
}

void Rigidbody2D::set_sleepingAllowed(bool value) {
    _sleepingAllowed = value;
    if (HasBody()) {
        _body->SetSleepingAllowed(value);
    }
}

Vector2 Rigidbody2D::position() const {
    if (HasBody()) {
        b2Vec2 p = _body->GetPosition();
        return {p.x, p.y};
    }
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return HasBody() ? _body->GetAngle() * Mathf::Rad2Deg : transform()->eulerAngles().z;
}

bool Rigidbody2D::IsSleeping() const {
    return HasBody() && !_body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (HasBody() && _body->GetType() != b2_staticBody) {
        _body->SetAwake(true);
    }
}

// Only records the target; BeginMove uses it at the next step. A second call before then replaces
// the first.
void Rigidbody2D::MovePosition(Vector2 position) {
    _moveTarget = position;
    _moveQueued = true;
}

// Acts on dynamic bodies only. Before the body exists, an impulse goes into the held velocity
// (impulse 10 at mass 2 adds 5 units per second), while a plain force is dropped because there is
// no step for it to act over.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (_bodyType != RigidbodyType2D::Dynamic) {
        return;
    }
    if (!HasBody()) {
        if (mode == ForceMode2D::Impulse && _mass > 0.0f) {
            _velocity += force / _mass;
        }
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        _body->ApplyForceToCenter(ToB2(force), true);
    }
}

// The body must exist before it can be switched on. The forced push then brings it to the
// Transform's present pose, which may have changed while the component was off. If EnsureBody is
// refused, the two calls after it find no body and do nothing.
void Rigidbody2D::OnEnable() {
    if (!_registered) {
        _registered = true;
        Physics2D::Add(this);
    }
    EnsureBody();
    UpdateEnabled();
    PushTransform(true);
    // Colliders that came before this body (on their own static bodies, or on a body further
    // up) move over to it at the next sync.
    static std::vector<Collider2D*> colliders;
    colliders.clear();
    gameObject()->GetComponentsInChildren<Collider2D>(colliders);
    // Picks only registered colliders hosted elsewhere whose nearest body up the hierarchy is this
    // one; a collider below a nearer body stays with that body.
    for (Collider2D* c : colliders) {
        if (c->_registered && c->InWorld() && c->_hostRigidbody != this &&
            c->gameObject()->GetComponentInParent<Rigidbody2D>() == this) {
            c->MarkShapeChanged();
        }
    }
}

// The Box2D body is kept for the next OnEnable; only the registration ends here, and UpdateEnabled
// settles whether the body stays switched on.
void Rigidbody2D::OnDisable() {
    if (_registered) {
        _registered = false;
        Physics2D::Remove(this);
    }
    UpdateEnabled();
}

void Rigidbody2D::OnDestroy() {
    OnDisable();
    DestroyBody();
}

// Returns nullptr when the world is locked, so callers must be ready for that. The held velocity
// and the settings go into the definition, since setters called earlier had no body to act on.
b2Body* Rigidbody2D::EnsureBody() {
    if (HasBody()) {
        return _body;
    }
    if (Physics2D::RefuseWhileLocked("body created inside a physics callback")) {
        return nullptr;
    }
    Transform* t = transform();
    Vector3 p = t->position();
    float angle = t->eulerAngles().z;
    b2BodyDef def;
    def.type = ToB2(_bodyType);
    def.position = {p.x, p.y};
    def.angle = angle * Mathf::Deg2Rad;
    def.linearVelocity = ToB2(_velocity);
    def.angularVelocity = _angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = _drag;
    def.angularDamping = _angularDrag;
    def.gravityScale = _gravityScale;
    def.fixedRotation = _freezeRotation;
    def.allowSleep = _sleepingAllowed;
    def.enabled = _simulated && isActiveAndEnabled() && !destroyQueued();
    // Leads from the Box2D body back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = Physics2D::World().CreateBody(&def);
    _generation = Physics2D::generation();
    // Both sides of the pose are recorded now, so the first sync does not take the creation itself
    // for a move.
    _transformPosition = {p.x, p.y};
    _transformAngle = angle;
    _bodyPosition = {_body->GetPosition().x, _body->GetPosition().y};
    _bodyAngle = _body->GetAngle();
    ApplyMass();
    return _body;
}

void Rigidbody2D::DestroyBody() {
    if (HasBody()) {
        if (Physics2D::RefuseWhileLocked("body destroyed inside a physics callback")) {
            return;
        }
        // Box2D frees the fixtures along with their body, so colliders hosted here must drop their
        // fixture pointers first.
        for (Collider2D* c : Physics2D::Colliders()) {
            if (c->InWorld() && c->_hostRigidbody == this) {
                c->ForgetFixtures();
            }
        }
        Physics2D::World().DestroyBody(_body);
    }
    // Also reached when the body went with an earlier world: the stale pointer is dropped without
    // being used.
    _body = nullptr;
}

void Rigidbody2D::UpdateEnabled() {
    if (!HasBody()) {
        return;
    }
    // The body runs only when all three hold. It is compared with the present state first, so an
    // unchanged switch is neither repeated nor refused during a step.
    bool on = _simulated && isActiveAndEnabled() && !destroyQueued();
    if (on != _body->IsEnabled() &&
        !Physics2D::RefuseWhileLocked("body switched inside a physics callback")) {
        _body->SetEnabled(on);
    }
}

void Rigidbody2D::ApplyMass() {
    if (!HasBody() || _body->GetType() != b2_dynamicBody) {
        return;
    }
    // Starts again from the fixture densities, so that repeated calls do not scale an already
    // scaled result.
    _body->ResetMassData();
    b2MassData data;
    _body->GetMassData(&data);
    // A mass of zero or less leaves the values Box2D derived from the shapes.
    if (_mass <= 0.0f) {
        return;
    }
    if (data.mass <= 0.0f) {
        // No shape with an area yet: Box2D would leave the body massless, deaf to gravity and
        // impulses. Give it the mass as a point at its origin.
        data.mass = _mass;
        data.center.SetZero();
        data.I = 0.0f;
        _body->SetMassData(&data);
        return;
    }
    // Keep the shapes' distribution, scaled to the chosen mass; I is about the body origin.
    float ratio = _mass / data.mass;
    float centerSquared = b2Dot(data.center, data.center);
    // Take the offset part out, scale the rest, and put the offset back for the new mass. With
    // shape mass 2, center (1,0), I = 3 and _mass 6: (3 - 2) * 3 + 6 * 1 = 9.
    data.I = (data.I - data.mass * centerSquared) * ratio + _mass * centerSquared;
    data.mass = _mass;
    _body->SetMassData(&data);
}

void Rigidbody2D::PushTransform(bool force) {
    if (!HasBody()) {
        return;
    }
    Transform* t = transform();
    Vector3 p = t->position();
    float angle = t->eulerAngles().z;
    // Exact comparison is intended: the stored values are what the Transform itself read back, so
    // any difference is a move made since.
    if (!force && Vector2{p.x, p.y} == _transformPosition && angle == _transformAngle) {
        return;
    }
    _body->SetTransform({p.x, p.y}, angle * Mathf::Deg2Rad);
    WakeUp();
    _transformPosition = {p.x, p.y};
    _transformAngle = angle;
    // Recording the body's pose as well keeps PullTransform from taking this teleport for motion
    // of the simulation and writing it back.
    _bodyPosition = {_body->GetPosition().x, _body->GetPosition().y};
    _bodyAngle = _body->GetAngle();
}

void Rigidbody2D::PullTransform() {
    if (!HasBody() || !_body->IsEnabled() || _body->GetType() == b2_staticBody) {
        return;
    }
    b2Vec2 bp = _body->GetPosition();
    float angle = _body->GetAngle();
    // A body that did not move leaves the Transform untouched, so no rounding creeps in from the
    // conversion.
    if (Vector2{bp.x, bp.y} == _bodyPosition && angle == _bodyAngle) {
        return;
    }
    Transform* t = transform();
    // Physics knows only x and y; the Transform's depth is kept.
    t->set_position({bp.x, bp.y, t->position().z});
    if (angle != _bodyAngle) {
        Vector3 e = t->eulerAngles();
        t->set_eulerAngles({e.x, e.y, angle * Mathf::Rad2Deg});
    }
    _bodyPosition = {bp.x, bp.y};
    _bodyAngle = angle;
    // Compare against what the Transform reads back, so that only game code counts as a move.
    Vector3 back = t->position();
    _transformPosition = {back.x, back.y};
    _transformAngle = t->eulerAngles().z;
}

// Turns the queued target into the velocity that covers the distance in one step: 0.5 units at a
// step of 0.02 s gives 25 units per second. Must be paired with EndMove after the step.
void Rigidbody2D::BeginMove(float step) {
    if (!_moveQueued) {
        return;
    }
    // Cleared before the checks, so a move that cannot be made now is dropped and does not fire at
    // some later step.
    _moveQueued = false;
    if (!HasBody() || !_body->IsEnabled() || _body->GetType() == b2_staticBody || step <= 0.0f) {
        return;
    }
    _velocityBeforeMove = velocity();
    b2Vec2 delta = ToB2(_moveTarget) - _body->GetPosition();
    _body->SetLinearVelocity((1.0f / step) * delta);
    _body->SetAwake(true);
    _moving = true;
}

// Gives back the velocity from before the move; otherwise the body would coast on at the speed
// used to reach the target.
void Rigidbody2D::EndMove() {
    if (_moving) {
        _moving = false;
        _body->SetLinearVelocity(ToB2(_velocityBeforeMove));
    }
}

// The same eight settings the copy constructor takes; velocity, pose and the body are runtime
// state. A new setting belongs in both places.
template <> void ComponentRegistration<Rigidbody2D>::Describe(TypeBuilder<Rigidbody2D>& b) {
    b.Field("bodyType", &Rigidbody2D::_bodyType)
        .Field("gravityScale", &Rigidbody2D::_gravityScale)
        .Field("mass", &Rigidbody2D::_mass)
        .Field("drag", &Rigidbody2D::_drag)
        .Field("angularDrag", &Rigidbody2D::_angularDrag)
        .Field("freezeRotation", &Rigidbody2D::_freezeRotation)
        .Field("simulated", &Rigidbody2D::_simulated)
        .Field("sleepingAllowed", &Rigidbody2D::_sleepingAllowed);
}
DEEPSHOT_REGISTER(Rigidbody2D);

} // namespace engine
