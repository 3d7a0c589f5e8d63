// What OnCollisionEnter2D receives: the two colliders and bodies, the relative velocity and the
// contact points, copied out of the step. Its pointers are good for the duration of the hook only.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"

#include <array>

namespace engine {

struct ContactPoint2D {
    Vector2 point;  // world
    Vector2 normal; // unit, pointing from the other collider toward this one
};

// Named as in the usual engines: `collider` is the other object's, `otherCollider` this side's.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // the other collider's body; nullptr when it is static
    Rigidbody2D* otherRigidbody = nullptr;
    // The other body's velocity minus this side's, as they met (before the impact was solved).
    Vector2 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts;

    const ContactPoint2D& GetContact(int index) const {
        return contacts.at(static_cast<size_t>(index));
    }
    // The other object.
    GameObject* gameObject() const { return collider->gameObject(); }
    Transform* transform() const { return collider->transform(); }
};

} // namespace engine
