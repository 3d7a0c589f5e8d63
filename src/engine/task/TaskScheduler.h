// Runs every started Task once per frame, in start order, for as long as its owner lives and
// is active. Owners are held by handle: a destroyed owner's tasks end without being resumed.
#pragma once

#include "engine/task/Task.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Component;

class TaskScheduler {
public:
    // Runs the task up to its first wait, then keeps it; an invalid handle if it ended already.
    static TaskHandle Start(Component* owner, Task task);
    static void Stop(TaskHandle& handle);
    static void StopAllFor(const Component* owner);
    static bool IsRunning(const TaskHandle& handle);
    // Loop side: resume every task whose wait is over.
    static void Tick();
    static size_t Count();
    static void Reset();
};

} // namespace engine
