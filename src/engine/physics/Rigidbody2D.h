// A 2D physics body: its type, velocity, mass and switches, and the sync with its Transform.
// After each step the body's pose is written to the Transform; a Transform moved by game code
// (teleport, pooled object reused) is pushed to the body before the next step or query. Colliders
// on this object and on children without a nearer body move with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

#include <cstdint>

class b2Body;

namespace engine {

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force acts over the step (mass x acceleration); Impulse changes the velocity at once.
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
    DEEPSHOT_REFLECT(Rigidbody2D);

public:
    Rigidbody2D() = default;
    // Copies the tuning fields; the copy gets a body of its own when it is enabled.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _bodyType; }
    void set_bodyType(RigidbodyType2D type);
    // World units per second.
    Vector2 velocity() const;
    void set_velocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void set_angularVelocity(float degreesPerSecond);
    float gravityScale() const { return _gravityScale; }
    void set_gravityScale(float scale);
    // Kilograms; spread over the colliders' areas. Used by dynamic bodies only.
    float mass() const { return _mass; }
    void set_mass(float kilograms);
    // Linear and angular damping per second.
    float drag() const { return _drag; }
    void set_drag(float value);
    float angularDrag() const { return _angularDrag; }
    void set_angularDrag(float value);
    bool freezeRotation() const { return _freezeRotation; }
    void set_freezeRotation(bool value);
    // Off takes the body and its colliders out of the simulation (so does disabling this).
    bool simulated() const { return _simulated; }
    void set_simulated(bool value);
    bool sleepingAllowed() const { return _sleepingAllowed; }
    void set_sleepingAllowed(bool value);

    // Pose of the body in the world (degrees); the Transform's before the body exists.
    Vector2 position() const;
    float rotation() const;
    bool IsSleeping() const;
    void WakeUp();

    // Moves the body to position during the next step, sweeping through what lies between (a
    // kinematic body arrives exactly, within Box2D's limit of 2 units a step). Setting the
    // Transform instead teleports the body.
    void MovePosition(Vector2 position);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend class Collider2D;

    bool HasBody() const;
    // The body, created on first use (a collider may ask before this component is enabled).
    b2Body* EnsureBody();
    void DestroyBody();
    void UpdateEnabled();
    // Mass from the fields over the shapes now attached; call after fixtures change.
    void ApplyMass();
    // Teleports the body when the Transform moved since the last sync (force: always).
    void PushTransform(bool force);
    // Writes the body's pose to the Transform when it moved.
    void PullTransform();
    void BeginMove(float step);
    void EndMove();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _gravityScale = 1.0f;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _freezeRotation = false;
    bool _simulated = true;
    bool _sleepingAllowed = true;

    Vector2 _velocity; // held until the body exists
    float _angularVelocity = 0.0f;
    b2Body* _body = nullptr;
    uint32_t _generation = 0;
    bool _registered = false;
    // Last synced pose, as the Transform reads it back and as the body holds it.
    Vector2 _transformPosition;
    float _transformAngle = 0.0f;
    Vector2 _bodyPosition;
    float _bodyAngle = 0.0f;
    bool _moveQueued = false;
    bool _moving = false;
    Vector2 _moveTarget;
    Vector2 _velocityBeforeMove;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::RigidbodyType2D, {engine::RigidbodyType2D::Dynamic, "Dynamic"},
                    {engine::RigidbodyType2D::Kinematic, "Kinematic"},
                    {engine::RigidbodyType2D::Static, "Static"});
DEEPSHOT_ENUM_NAMES(engine::ForceMode2D, {engine::ForceMode2D::Force, "Force"},
                    {engine::ForceMode2D::Impulse, "Impulse"});
