// Collider boxes of the rooms and the bullets in flight.
#include "game/bot/ShaftView.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/core/WorldController.h"
#include "game/player/Bullet.h"
#include "game/player/Enemy.h"

#include <algorithm>
#include <cmath>

// Turns the colliders of the Shaft object's Rooms child and of the world's spawned-object holder
// into a flat list of tagged boxes. Refresh empties the list and runs AddColliders once per root;
// that gives each collider a kind or drops it, and Bounds measures those kept. The box list holds
// its results until the next Refresh, while the collider list is scratch space for one root at a
// time. Both reserve 512 entries up front, so refreshes reuse that storage.
ShaftView::ShaftView() {
    _boxes.reserve(512);
    _colliders.reserve(512);
}

void ShaftView::Refresh() {
    _boxes.clear();
    if (engine::GameObject* shaft = engine::ObjectStore::Find("Shaft")) {
        AddColliders(shaft->transform()->Find("Rooms"));
    }
    if (const WorldController* world = WorldController::Instance()) {
        AddColliders(world->SpawnedObjectHolder());
    }
}

void ShaftView::AddColliders(engine::Transform* root) {
    // A root that was not found adds no boxes, and the other root is still read.
    if (root == nullptr) {
        return;
    }
    _colliders.clear();
    root->gameObject()->GetComponentsInChildren<engine::Collider2D>(_colliders, false);
    for (const engine::Collider2D* collider : _colliders) {
        if (!collider->enabled()) {
            continue;
        }
        const engine::GameObject* object = collider->gameObject();
        Box box;
        // The order of the tests decides the kind: a bullet is settled by its component before any
        // tag is read, and a Floor trigger matches nothing and is dropped.
        if (const Bullet* bullet = object->GetComponent<Bullet>()) {
            // The character's own bullets fly down and never hurt it.
            if (bullet->TargetTag() != "Player") {
                continue;
            }
            box.kind = Kind::BatBullet;
        } else if (collider->CompareTag("Death")) {
            box.kind = Kind::Spikes;
        } else if (collider->CompareTag("Collect")) {
            box.kind = Kind::Coin;
        } else if (object->GetComponent<Enemy>() != nullptr) {
            // The bat's body; its wide detection trigger is no obstacle.
            if (collider->isTrigger()) {
                continue;
            }
            box.kind = Kind::Bat;
        } else if (collider->CompareTag("Floor") && !collider->isTrigger()) {
            box.kind = Kind::Floor;
        } else {
            continue;
        }
        Box bounds;
        if (Bounds(*collider, bounds)) {
            // Bounds writes only the four edges, so the kind has to be carried over.
            bounds.kind = box.kind;
            _boxes.push_back(bounds);
        }
    }
}

bool ShaftView::Bounds(const engine::Collider2D& collider, Box& out) {
    const engine::Transform* t = collider.transform();
    const engine::Vector3 scale = t->lossyScale();
    const engine::Vector2 offset = collider.offset();
    const engine::Vector3 centre = t->TransformPoint({offset.x, offset.y, 0.0f});
    float halfX = 0.0f;
    float halfY = 0.0f;
    if (const auto* box = collider.As<engine::BoxCollider2D>()) {
        // A width of 2 at scale -1.5 gives a half-width of 1.5; without the absolute value a
        // mirrored object would get minX above maxX.
        halfX = box->size().x * 0.5f * std::fabs(scale.x);
        halfY = box->size().y * 0.5f * std::fabs(scale.y);
    } else if (const auto* circle = collider.As<engine::CircleCollider2D>()) {
        // The larger axis scale counts for both directions: radius 0.5 scaled by 2 and 3 gives 1.5
        // each way.
        halfX = halfY = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else {
        return false;
    }
    out.minX = centre.x - halfX;
    out.maxX = centre.x + halfX;
    out.minY = centre.y - halfY;
    out.maxY = centre.y + halfY;
    return true;
}
