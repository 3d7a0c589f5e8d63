// Owner of every GameObject and the creation-ordered list of components that the loop walks.
// Destroy only queues; the queue is flushed once, at the end of the frame (Loop.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;

class ObjectStore {
public:
    static GameObject* Create(const std::string& name, bool rect);
    static const std::vector<Transform*>& Roots();
    static void SetRootSiblingIndex(Transform* root, int index);
    static void AddRoot(Transform* root);
    static void RemoveRoot(Transform* root);
    // First active object with this name, searched from the roots in sibling order.
    static GameObject* Find(const std::string& name);
    template <class T> static T* FindObjectOfType();

    // While a batch is open, new components are not woken; EndBatch wakes them in creation order.
    // Scene loads and Instantiate use it so that every reference is set before any Awake runs.
    static void BeginBatch();
    static void EndBatch();

    static void RunPendingStarts();
    // Calls fn for every component that is active and enabled, in creation order.
    static void ForEachActive(const std::function<void(Component&)>& fn, const char* hook);
    // Runs one hook and turns an escaping exception into a log-message event.
    static void Guard(Component& c, const char* hook, const std::function<void()>& fn);

    static void QueueDestroy(GameObject* object);
    static void QueueDestroy(Component* component);
    static void FlushDestroyed();
    // Destroys at once (failed loads, scene switches); never call it during a walk.
    static void DestroyImmediate(GameObject* object);
    // Destroys at once every root not marked persistent (scene switch).
    static void DestroyNonPersistent();
    // Destroys everything at once (program end, tests).
    static void Reset();

    static size_t ComponentCount();
    static bool InWalk();

private:
    friend class GameObject;
    friend class Component;
    static void Register(Component* component);
    static void Wake(Component* component);
    static void ActivateChanged(GameObject* object, bool nowActive);
};

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

template <class T> T* engine::ObjectStore::FindObjectOfType() {
    for (Transform* root : Roots()) {
        if (T* found = root->gameObject()->GetComponentInChildren<T>(false)) {
            return found;
        }
    }
    return nullptr;
}
