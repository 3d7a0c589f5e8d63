// Free lists of coroutine frames, one per 64-byte size class.
#include "engine/task/TaskFramePool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DEEPSHOT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DEEPSHOT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define DEEPSHOT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DEEPSHOT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef DEEPSHOT_POISON
#define DEEPSHOT_POISON(p, n) ((void)(p), (void)(n))
#define DEEPSHOT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr size_t ClassBytes = 64;
constexpr size_t ClassCount = TaskFramePool::MaxPooledBytes / ClassBytes;

// A free frame holds the link to the next free frame of its class.
struct FreeFrame {
    FreeFrame* next;
};

// Frames made up front in every class, so that the first routine of a size started during play
// does not reach the heap either.
constexpr size_t WarmFramesPerClass = 4;

struct Pools {
    std::array<FreeFrame*, ClassCount> heads{};
    size_t freeCount = 0;

    void Keep(void* frame, size_t c) {
        heads[c] = new (frame) FreeFrame{heads[c]};
        // The link stays readable: the leak checker ignores pointers held in poisoned memory.
        DEEPSHOT_POISON(static_cast<char*>(frame) + sizeof(FreeFrame),
                        (c + 1) * ClassBytes - sizeof(FreeFrame));
        ++freeCount;
    }
};

// Never destroyed: frames of tasks ended by static destructors still come back here.
Pools& P() {
    static Pools* pools = [] {
        auto* made = new Pools();
        for (size_t c = 0; c < ClassCount; ++c) {
            for (size_t i = 0; i < WarmFramesPerClass; ++i) {
                made->Keep(::operator new((c + 1) * ClassBytes), c);
            }
        }
        return made;
    }();
    return *pools;
}

size_t ClassOf(size_t bytes) {
    return (bytes + ClassBytes - 1) / ClassBytes - 1;
}

} // namespace

void* TaskFramePool::Allocate(size_t bytes) {
    if (bytes == 0 || bytes > MaxPooledBytes) {
        return ::operator new(bytes);
    }
    const size_t c = ClassOf(bytes);
    Pools& p = P();
    if (FreeFrame* frame = p.heads[c]) {
        // A kept frame is poisoned, so that a use after its routine ended is still caught.
        DEEPSHOT_UNPOISON(frame, (c + 1) * ClassBytes);
        p.heads[c] = frame->next;
        --p.freeCount;
        return frame;
    }
    return ::operator new((c + 1) * ClassBytes);
}

void TaskFramePool::Free(void* frame, size_t bytes) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (bytes == 0 || bytes > MaxPooledBytes) {
        ::operator delete(frame);
        return;
    }
    P().Keep(frame, ClassOf(bytes));
}

size_t TaskFramePool::FreeCount() {
    return P().freeCount;
}

} // namespace engine
