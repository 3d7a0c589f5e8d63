// Owner of every GameObject and the creation-ordered list of components that the loop walks.
// Destroy only queues; the queue is flushed once, at the end of the frame (Loop.h).
#pragma once

#include <cstdint>
#include <exception>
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
    // The lists a walk goes through: one per frame hook, and every running component.
    enum class Walk : uint8_t { FixedUpdate, Update, LateUpdate, All };
    static constexpr int WalkCount = 4;
    // Calls fn(Component&) for every started component that is active and enabled, in creation
    // order. Components created during the walk wait for the next one.
    template <class F> static void ForEachActive(F&& fn, const char* hook) {
        ForEachRunning(Walk::All, fn, hook);
    }
    // The frame hooks: FixedUpdate, Update or LateUpdate of every running component whose class
    // fills that hook in.
    static void RunFrameHook(Walk walk);
    // Runs one hook and turns an escaping exception into a log-message event.
    template <class F> static void Guard(Component& c, const char* hook, F&& fn);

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
    // Told when a component's enabled flag or its object's activeInHierarchy changed: keeps the
    // list of components that run hooks and marks possible starts.
    static void StateChanged(Component* component);
    static void StateChanged(GameObject* object);

private:
    friend class GameObject;
    friend class Component;
    static void Register(Component* component);
    static void Wake(Component* component);
    static void ActivateChanged(GameObject* object, bool nowActive);
    static void Unlist(Component* component);
    template <class F> static void ForEachRunning(Walk list, F&& fn, const char* hook);
    // Runs a frame hook; when the base class's empty one ran, takes c out of that hook's list.
    static void HookThenForget(Component& c, void (Component::*hook)());
    static void ReportHookException(Component& c, const char* hook, const std::exception& e);
    // The components in creation order, nullptr where destroyed until the flush compacts it.
    // The listed components that run hooks (RunsHooks), in creation order; kept as their state
    // changes, so a walk visits only them. The frame hooks' lists also leave out the components
    // whose class was seen to leave that hook empty.
    static const std::vector<Component*>& Running(Walk walk);
    // Counts insertions into and removals from the running lists.
    static uint64_t RunningEdits();
    static uint64_t NextCreationIndex();
    // First position in Running(walk) after the component created as creationIndex.
    static size_t RunningAfter(Walk walk, uint64_t creationIndex);
    static int& WalkDepth();
    static bool RunsHooks(const Component& c);
};

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

template <class F> void engine::ObjectStore::Guard(Component& c, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportHookException(c, hook, e);
    }
}

inline bool engine::ObjectStore::RunsHooks(const Component& c) {
    return c._started && c._enabled && !c._destroyQueued && !c._gameObject->_destroyQueued &&
           c._gameObject->_activeInHierarchy;
}

template <class F> void engine::ObjectStore::ForEachRunning(Walk list, F&& fn, const char* hook) {
    struct Walk {
        Walk() { ++WalkDepth(); }
        ~Walk() { --WalkDepth(); }
    } walk;
    // Components created during the walk wait for the next one. A hook that switches others on or
    // off edits the list: the walk then goes on after the last component it visited.
    const uint64_t limit = NextCreationIndex();
    const std::vector<Component*>& running = Running(list);
    uint64_t edits = RunningEdits();
    size_t r = 0;
    while (r < running.size() && running[r]->_creationIndex < limit) {
        Component* c = running[r];
        const uint64_t visited = c->_creationIndex;
        Guard(*c, hook, [&fn, c] { fn(*c); });
        if (RunningEdits() == edits) {
            ++r;
        } else {
            edits = RunningEdits();
            r = RunningAfter(list, visited);
        }
    }
}

template <class T> T* engine::ObjectStore::FindObjectOfType() {
    for (Transform* root : Roots()) {
        if (T* found = root->gameObject()->GetComponentInChildren<T>(false)) {
            return found;
        }
    }
    return nullptr;
}
