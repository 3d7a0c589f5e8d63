// Storage of coroutine frames: freed frames are kept by size class and handed out again, so a
// routine started during play (a counter, a hurt blink) takes no heap memory once its size has
// been seen. Main thread only, like the tasks themselves.
#pragma once

#include <cstddef>

namespace engine {

class TaskFramePool {
public:
    // Frames above this size come from the heap each time.
    static constexpr size_t MaxPooledBytes = 2048;

    static void* Allocate(size_t bytes);
    // bytes must be the size Allocate was called with.
    static void Free(void* frame, size_t bytes) noexcept;
    // Frames kept for reuse (tests).
    static size_t FreeCount();
};

} // namespace engine
