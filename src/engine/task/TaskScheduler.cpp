// Task bookkeeping: start order, owner checks, stop by handle.
#include "engine/task/TaskScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Unfinished tasks are kept in one list, each tied to an owner component. Start runs a routine up
// to its first wait and lists it only if it has not ended; Tick then steps the listed tasks whose
// owners are still active. A null ownerKey marks an entry as dead. During a tick, Stop and
// StopAllFor only set that mark and leave the erasing to Tick, which walks the list by index.
struct Entry {
    uint64_t id;
    Ref<Component> owner;
    const Component* ownerKey;
    Task task;
};

struct SchedulerState {
    std::vector<Entry> entries;
    // Starts at 1 because id 0 means no task.
    uint64_t nextId = 1;
    int tickDepth = 0;
};

SchedulerState& T() {
    static SchedulerState state;
    return state;
}

} // namespace

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    if (owner == nullptr || !owner->gameObject()->activeInHierarchy()) {
        return {};
    }
    uint64_t id = T().nextId++;
    // The id is used up even when the routine ends in its first run; the caller then gets an
    // invalid handle.
    if (task.Begin()) {
        return {};
    }
    T().entries.push_back(Entry{id, Ref<Component>(owner), owner, std::move(task)});
    return TaskHandle{id};
}

void TaskScheduler::Stop(TaskHandle& handle) {
    auto& entries = T().entries;
    for (auto& e : entries) {
        if (e.id == handle.id) {
            e.ownerKey = nullptr; // removed after the current tick
            e.owner.reset();
        }
    }
    if (T().tickDepth == 0) {
        std::erase_if(entries, [](const Entry& e) { return e.ownerKey == nullptr; });
    }
    handle.id = 0;
}

void TaskScheduler::StopAllFor(const Component* owner) {
    auto& entries = T().entries;
    for (auto& e : entries) {
        if (e.ownerKey == owner) {
            e.ownerKey = nullptr;
            e.owner.reset();
        }
    }
    if (T().tickDepth == 0) {
        std::erase_if(entries, [](const Entry& e) { return e.ownerKey == nullptr; });
    }
}

bool TaskScheduler::IsRunning(const TaskHandle& handle) {
    return handle.valid() &&
           std::any_of(T().entries.begin(), T().entries.end(), [&handle](const Entry& e) {
               return e.id == handle.id && e.ownerKey != nullptr;
           });
}

void TaskScheduler::Tick() {
    auto& s = T();
    ++s.tickDepth;
    // Index walk: tasks started while ticking are appended and first checked next frame.
    size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = &s.entries[i];
        if (e->ownerKey == nullptr) {
            continue;
        }
        Component* owner = e->owner.get();
        if (owner == nullptr || !owner->gameObject()->activeInHierarchy()) {
            // An inactive owner ends its task for good here; activating the object again does not
            // resume it.
            e->ownerKey = nullptr;
            continue;
        }
        // Moving the task out keeps it valid if a resumed routine starts another (vector growth).
        Task task = std::move(e->task);
        bool finished = task.Step();
        // Looked up again, since the step may have left the old pointer dangling.
        e = &s.entries[i];
        if (finished) {
            e->ownerKey = nullptr;
        } else if (e->ownerKey != nullptr) {
            // A task stopped during its own step is not put back; the local Task destroys its
            // frame after the step has returned.
            e->task = std::move(task);
        }
    }
    --s.tickDepth;
    std::erase_if(s.entries, [](const Entry& e) { return e.ownerKey == nullptr; });
}

size_t TaskScheduler::Count() {
    return static_cast<size_t>(std::count_if(T().entries.begin(), T().entries.end(),
                                             [](const Entry& e) { return e.ownerKey != nullptr; }));
}

void TaskScheduler::Reset() {
    // nextId is kept, so handles from before the reset match no later task.
    T().entries.clear();
    T().tickDepth = 0;
}

} // namespace engine
