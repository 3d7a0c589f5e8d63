// Storage, wake-up, activation and deferred destruction of objects and components.
#include "engine/core/ObjectStore.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/task/TaskScheduler.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace engine {

namespace {

// Owns the GameObjects and keeps the lists that decide which component hooks run and in what
// order. A registered component is woken at once, when the outermost batch closes, or when its
// object becomes active; RunPendingStarts then starts it. StateChanged moves components in and out
// of the per-walk running lists, so it must follow changes to the state that decides whether hooks
// run. Destroy requests only mark and queue; FlushDestroyed later runs the closing hooks, expires
// the Refs and frees the memory. The static methods share one Store.
struct Store {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    std::vector<Component*> live; // creation order; nullptr where destroyed until compacted
    // Per walk, the listed ones that run it, creation order.
    std::vector<Component*> running[ObjectStore::WalkCount];
    std::vector<Component*> pendingStart;
    // Registered while a batch was open; they are woken when the outermost one closes.
    std::vector<Component*> batch;
    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    int batchDepth = 0;
    // Walks in progress, nested ones included; FlushDestroyed refuses to run while this is above
    // zero.
    int walkDepth = 0;
    // Reset leaves this counting, so a newer component has the higher index and sorts last in the
    // running lists.
    uint64_t nextIndex = 0;
    // Goes up whenever a component enters or leaves a running list, so two equal readings mean the
    // lists did not change in between.
    uint64_t runningEdits = 0;
    bool startsPending = false; // something not started may have become ready to start
};

Store& S() {
    static Store store;
    return store;
}

// Borrowed list for a hierarchy walk; lists are kept with their capacity, so walks done while
// playing (activating pooled objects) do not allocate. Walks may nest through hooks.
class ScratchList {
public:
    ScratchList() {
        auto& pool = Pool();
        if (pool.empty()) {
            pool.emplace_back();
        }
        // The list leaves the pool while borrowed, so a nested walk gets a different one. Clearing
        // it keeps its capacity.
        _list = std::move(pool.back());
        pool.pop_back();
        _list.clear();
    }
    ~ScratchList() { Pool().push_back(std::move(_list)); }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<GameObject*>& get() { return _list; }

private:
    static std::vector<std::vector<GameObject*>>& Pool() {
        static std::vector<std::vector<GameObject*>> pool;
        return pool;
    }
    std::vector<GameObject*> _list;
};

// Lists a parent before its children, with object itself first. Callers walk this snapshot, so
// hooks that change the hierarchy do not disturb their loop.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

// Checks the own flags from o upwards, stopping short of top; o == top gives true. With A over B
// over C and B switched off, C below A gives false. top must be o or one of its ancestors, or the
// climb runs past the root.
bool ActiveBelow(const GameObject* o, const GameObject* top) {
    for (const Transform* t = o->transform(); t->gameObject() != top; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) {
            return false;
        }
    }
    return true;
}

// A call that would break the store's invariants is refused, in every build, and said so.
void Refuse(const char* what, const char* where) {
    Application::ReportLog(what, where, LogType::Error);
}

} // namespace

void ObjectStore::Unlist(Component* c) {
    auto& s = S();
    // Cleared first, so that StateChanged finds the component unfit to run and takes it off the
    // running lists.
    c->_listed = false;
    StateChanged(c);
    // The slot is blanked, not erased, which keeps positions in live steady until a flush compacts
    // it.
    std::replace(s.live.begin(), s.live.end(), c, static_cast<Component*>(nullptr));
    std::erase(s.pendingStart, c);
    std::erase(s.batch, c);
}

GameObject* ObjectStore::Create(const std::string& name, bool rect) {
    auto& s = S();
    // The constructor is private and open to the store as a friend, which std::make_unique is not.
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = object.get();
    raw->_name = name;
    std::unique_ptr<Transform> transform =
        rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    raw->_transform = transform.get();
    raw->_rectTransform = rect ? static_cast<RectTransform*>(transform.get()) : nullptr;
    transform->_gameObject = raw;
    transform->_type = &transform->componentType();
    transform->_typeName = rect ? "RectTransform" : "Transform";
    // A Transform is not passed to Register and gets no lifecycle hooks, so it counts as woken and
    // started from the outset.
    transform->_awoken = true;
    transform->_started = true;
    raw->_components.push_back(std::move(transform));
    s.objects.push_back(std::move(object));
    s.roots.push_back(raw->_transform);
    return raw;
}

const std::vector<Transform*>& ObjectStore::Roots() {
    return S().roots;
}

void ObjectStore::AddRoot(Transform* root) {
    S().roots.push_back(root);
}

void ObjectStore::RemoveRoot(Transform* root) {
    std::erase(S().roots, root);
}

// The index counts places after the root has been taken out. Moving A to 5 in A, B, C clamps to 2
// and gives B, C, A; a negative index puts it first.
void ObjectStore::SetRootSiblingIndex(Transform* root, int index) {
    auto& roots = S().roots;
    std::erase(roots, root);
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, root);
}

// Gives the earliest created match that is active and not queued for destruction, or nullptr.
GameObject* ObjectStore::Find(const std::string& name) {
    for (auto& object : S().objects) {
        if (object->name() == name && object->activeInHierarchy() && !object->destroyQueued()) {
            return object.get();
        }
    }
    return nullptr;
}

void ObjectStore::Register(Component* component) {
    auto& s = S();
    component->_creationIndex = s.nextIndex++;
    component->_listed = true;
    s.startsPending = true;
    s.live.push_back(component);
    for (auto& list : s.running) {
        if (list.capacity() < s.live.capacity()) {
            list.reserve(s.live.capacity()); // so switching objects on during play allocates not
        }
    }
    s.pendingStart.push_back(component);
    // In a batch even a component on an active object waits. Outside one, a component on an
    // inactive object stays asleep until ActivateChanged reaches it.
    if (s.batchDepth > 0) {
        s.batch.push_back(component);
    } else if (component->_gameObject->activeInHierarchy()) {
        Wake(component);
    }
}

void ObjectStore::ReportHookException(Component& c, const char* hook, const std::exception& e) {
    Application::ReportLog(e.what(), c.typeName() + "." + hook + " ()", LogType::Exception);
}

const std::vector<Component*>& ObjectStore::Running(Walk walk) {
    return S().running[static_cast<int>(walk)];
}

void ObjectStore::StateChanged(GameObject* object) {
    for (auto& c : object->_components) {
        if (c.get() != object->_transform) {
            StateChanged(c.get());
        }
    }
}

uint64_t ObjectStore::RunningEdits() {
    return S().runningEdits;
}

uint64_t ObjectStore::NextCreationIndex() {
    return S().nextIndex;
}

// Binary search, relying on the list being sorted by creation index. With indexes 2, 5 and 9,
// asking for 5 or 6 gives position 2, and 9 gives 3, the end. It works even if the component asked
// about has left the list.
size_t ObjectStore::RunningAfter(Walk walk, uint64_t creationIndex) {
    const auto& running = S().running[static_cast<int>(walk)];
    auto it = std::partition_point(running.begin(), running.end(), [creationIndex](Component* c) {
        return c->_creationIndex <= creationIndex;
    });
    return static_cast<size_t>(it - running.begin());
}

// Compares the lists the component should be in with its _runningIn bits and edits only those that
// differ, so calling it again without a change does nothing to the lists.
void ObjectStore::StateChanged(Component* c) {
    auto& s = S();
    // A change to an unstarted component may have made it ready, so the next RunPendingStarts has
    // to scan.
    if (!c->_started) {
        s.startsPending = true;
    }
    const bool runs = c->_listed && RunsHooks(*c);
    for (int w = 0; w < WalkCount; ++w) {
        const auto bit = static_cast<uint8_t>(1u << w);
        // The frame hooks' bits line up with Component's Empty* bits.
        const bool in = runs && (w == static_cast<int>(Walk::All) || (c->_emptyHooks & bit) == 0);
        if (in == ((c->_runningIn & bit) != 0)) {
            continue;
        }
        c->_runningIn = static_cast<uint8_t>(c->_runningIn ^ bit);
        ++s.runningEdits;
        auto& list = s.running[w];
        // A component that returns goes back to its creation place, not the end: 5 enters a list
        // of 2 and 9 between them.
        auto it = std::lower_bound(list.begin(), list.end(), c,
                                   [](const Component* a, const Component* b) {
                                       return a->_creationIndex < b->_creationIndex;
                                   });
        if (in) {
            list.insert(it, c);
        } else if (it != list.end() && *it == c) {
            list.erase(it);
        }
    }
}

void ObjectStore::RunFrameHook(Walk walk) {
    switch (walk) {
    case Walk::FixedUpdate:
        ForEachRunning(
            walk, [](Component& c) { HookThenForget(c, &Component::FixedUpdate); }, "FixedUpdate");
        break;
    case Walk::Update:
        ForEachRunning(
            walk, [](Component& c) { HookThenForget(c, &Component::Update); }, "Update");
        break;
    case Walk::LateUpdate:
        ForEachRunning(
            walk, [](Component& c) { HookThenForget(c, &Component::LateUpdate); }, "LateUpdate");
        break;
    // Has no frame hook of its own, so there is nothing to call.
    case Walk::All:
        break;
    }
}

void ObjectStore::HookThenForget(Component& c, void (Component::*hook)()) {
    // Read before the call, because a difference afterwards is how an empty hook shows itself.
    const uint8_t empty = c._emptyHooks;
    (c.*hook)();
    if (c._emptyHooks != empty) {
        StateChanged(&c); // the class left it empty: out of this hook's list
    }
}

int& ObjectStore::WalkDepth() {
    return S().walkDepth;
}

void ObjectStore::Wake(Component* c) {
    if (c->_awoken || c->_destroyQueued) {
        return;
    }
    // Set before Awake runs, so a hook that leads back here cannot wake the component twice.
    c->_awoken = true;
    S().startsPending = true;
    Guard(*c, "Awake", [c] { c->Awake(); });
    // Checked after Awake, which may have disabled the component, switched its object off or
    // queued either for destruction.
    if (c->_enabled && !c->_destroyQueued && !c->_gameObject->_destroyQueued &&
        c->_gameObject->activeInHierarchy()) {
        Guard(*c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void ObjectStore::BeginBatch() {
    ++S().batchDepth;
}

void ObjectStore::EndBatch() {
    auto& s = S();
    // Refusing here keeps the depth from going negative, which would upset the pairing of later
    // batches.
    if (s.batchDepth == 0) {
        Refuse("EndBatch without BeginBatch", "ObjectStore.EndBatch ()");
        return;
    }
    if (--s.batchDepth > 0) {
        return;
    }
    std::vector<Component*> woken;
    // Taken out before any hook runs, so an Awake that instantiates something fills a fresh batch
    // and leaves this loop's list alone.
    woken.swap(s.batch);
    for (size_t i = 0; i < woken.size(); ++i) {
        Component* c = woken[i];
        // Components on inactive objects stay asleep here and are woken by their first activation.
        if (c != nullptr && c->_gameObject->activeInHierarchy()) {
            Wake(c);
        }
    }
}

// Expects the activeInHierarchy flags of the subtree to be up to date already, and runs the hooks
// that follow from the change.
void ObjectStore::ActivateChanged(GameObject* object, bool nowActive) {
    ScratchList scratch;
    std::vector<GameObject*>& subtree = scratch.get();
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        if (!ActiveBelow(o, object)) {
            continue; // stays inactive through its own flag or an inactive parent below object
        }
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c == o->_transform || c->_destroyQueued) {
                continue;
            }
            if (nowActive) {
                if (S().batchDepth > 0) {
                    continue;
                }
                // On first activation Wake runs Awake and then OnEnable; later ones need OnEnable
                // alone.
                if (!c->_awoken) {
                    Wake(c);
                } else if (c->_enabled) {
                    Guard(*c, "OnEnable", [c] { c->OnEnable(); });
                }
            } else {
                // Tasks stop even for a disabled component, which gets no OnDisable.
                TaskScheduler::StopAllFor(c);
                if (c->_awoken && c->_enabled) {
                    Guard(*c, "OnDisable", [c] { c->OnDisable(); });
                }
            }
        }
    }
}

void ObjectStore::RunPendingStarts() {
    auto& s = S();
    if (!s.startsPending) {
        return; // nothing arrived, woke or was switched on since the last scan
    }
    // Cleared before the scan, so anything that arrives or changes during it asks for another one.
    s.startsPending = false;
    ++s.walkDepth;
    // The size is read anew each round: a component that a Start creates is appended and can be
    // started in this same scan.
    for (size_t i = 0; i < s.pendingStart.size(); ++i) {
        Component* c = s.pendingStart[i];
        // Those not ready yet are passed over and stay listed for a later scan.
        if (c == nullptr || c->_started || !c->_awoken || c->_destroyQueued ||
            c->_gameObject->_destroyQueued || !c->isActiveAndEnabled()) {
            continue;
        }
        // Set before the hook, so a nested scan passes over this component, and StateChanged no
        // longer asks for a new scan on its account.
        c->_started = true;
        StateChanged(c);
        Guard(*c, "Start", [c] { c->Start(); });
    }
    --s.walkDepth;
    std::erase_if(s.pendingStart, [](Component* c) { return c == nullptr || c->_started; });
}

bool ObjectStore::InWalk() {
    return S().walkDepth > 0;
}

size_t ObjectStore::ComponentCount() {
    return static_cast<size_t>(
        std::count_if(S().live.begin(), S().live.end(), [](Component* c) { return c != nullptr; }));
}

// Marks the whole subtree at once, so lookups skip its objects from now on, but queues only the
// top one, since DestroyImmediate takes the children along.
void ObjectStore::QueueDestroy(GameObject* object) {
    if (object->_destroyQueued) {
        return;
    }
    ScratchList scratch;
    std::vector<GameObject*>& subtree = scratch.get();
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->_destroyQueued = true;
        StateChanged(o);
    }
    if (Transform* parent = object->_transform->parent()) {
        parent->NotifyLayoutChanged(Transform::LayoutChange::Children);
    }
    S().destroyObjects.push_back(object);
}

void ObjectStore::QueueDestroy(Component* component) {
    if (component == component->_gameObject->_transform) {
        Refuse("a Transform cannot be destroyed", "Destroy ()");
        return;
    }
    if (component->_destroyQueued) {
        return;
    }
    component->_destroyQueued = true;
    StateChanged(component);
    component->transform()->NotifyLayoutChanged(Transform::LayoutChange::Rect);
    // Must come after _destroyQueued is set, because the refresh skips queued components and so
    // lets go of this one.
    component->_gameObject->RefreshCachedComponents();
    S().destroyComponents.push_back(component);
}

// Works in passes over the subtree: mark everything, run each due OnDisable, then run OnDestroy
// and expire. An OnDisable can thus still reach the other objects of the tree through Refs.
void ObjectStore::DestroyImmediate(GameObject* object) {
    auto& s = S();
    if (Transform* parent = object->_transform->parent(); parent && !object->_destroyQueued) {
        parent->NotifyLayoutChanged(Transform::LayoutChange::Children); // queued ones told it
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->_destroyQueued = true;
        StateChanged(o);
    }
    for (GameObject* o : subtree) {
        bool active = o->activeInHierarchy();
        for (auto& c : o->_components) {
            if (c.get() != o->_transform && c->_awoken && c->_enabled && active) {
                Component* raw = c.get();
                Guard(*raw, "OnDisable", [raw] { raw->OnDisable(); });
            }
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->_components) {
            Component* raw = c.get();
            TaskScheduler::StopAllFor(raw);
            // OnDestroy pairs with Awake, so a component that never woke goes without it.
            if (raw != o->_transform && raw->_awoken) {
                Guard(*raw, "OnDestroy", [raw] { raw->OnDestroy(); });
            }
            // Comes after OnDestroy, so a Ref to this component still resolves inside its own
            // hook.
            raw->Expire();
            Unlist(raw);
        }
        o->Expire();
    }
    Transform* t = object->_transform;
    if (t->parent() != nullptr) {
        t->DetachFromParent();
    } else {
        std::erase(s.roots, t);
    }
    for (GameObject* o : subtree) {
        std::erase(s.roots, o->_transform);
    }
    // The memory is released here, in one go, after the last hook that could touch the subtree.
    std::erase_if(s.objects, [&subtree](const std::unique_ptr<GameObject>& p) {
        return std::find(subtree.begin(), subtree.end(), p.get()) != subtree.end();
    });
}

void ObjectStore::FlushDestroyed() {
    auto& s = S();
    if (s.walkDepth > 0) {
        // The walk may be inside a hook of what would go; the frame's own flush comes later.
        Refuse("destroy flush during a walk", "ObjectStore.FlushDestroyed ()");
        return;
    }
    // Repeats because OnDisable and OnDestroy may queue more; each round swaps the queues out
    // first, so new requests land in empty ones.
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        std::vector<Component*> components;
        components.swap(s.destroyComponents);
        for (Component* c : components) {
            GameObject* owner = c->_gameObject;
            if (owner->_destroyQueued) {
                continue; // goes with its object below
            }
            if (c->_awoken && c->_enabled && owner->activeInHierarchy()) {
                Guard(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            // After OnDisable, so tasks started by that hook are stopped too.
            TaskScheduler::StopAllFor(c);
            if (c->_awoken) {
                Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            c->Expire();
            Unlist(c);
            // Frees the component, so it has to follow the last use of c.
            std::erase_if(owner->_components,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objects;
        objects.swap(s.destroyObjects);
        for (GameObject* o : objects) {
            // A parent queued in the same frame may already have taken this one with it.
            bool stillThere = std::any_of(s.objects.begin(), s.objects.end(),
                                          [o](const auto& p) { return p.get() == o; });
            if (stillThere) {
                DestroyImmediate(o);
            }
        }
    }
    // No walk is open at this point, so the blanked slots can be removed without shifting
    // positions under one.
    std::erase(s.live, nullptr);
}

void ObjectStore::DestroyNonPersistent() {
    auto& s = S();
    // Iterates over a copy, because DestroyImmediate removes entries from s.roots.
    std::vector<Transform*> roots = s.roots;
    for (Transform* root : roots) {
        if (!root->gameObject()->_persistent) {
            DestroyImmediate(root->gameObject());
        }
    }
    std::erase(s.live, nullptr);
}

// Unlike DestroyNonPersistent it takes persistent objects too, and their closing hooks still run.
void ObjectStore::Reset() {
    auto& s = S();
    std::vector<Transform*> roots = s.roots;
    for (Transform* root : roots) {
        DestroyImmediate(root->gameObject());
    }
    s.objects.clear();
    s.roots.clear();
    for (auto& list : s.running) {
        for (Component* c : list) {
            // Keeps the bits in step with the emptied lists; a stale bit would make StateChanged
            // believe the component is still listed.
            c->_runningIn = 0;
        }
        list.clear();
    }
    s.live.clear();
    s.pendingStart.clear();
    s.startsPending = false;
    s.batch.clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.batchDepth = 0;
    s.walkDepth = 0;
}

} // namespace engine
