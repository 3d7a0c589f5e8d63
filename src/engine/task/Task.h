// Resumable routines as C++20 coroutines. A routine returns Task and waits with
//   co_await WaitForSeconds{s}          seconds of scaled (frame) time
//   co_await WaitForSecondsRealtime{s}  seconds of real time, running at time scale 0
//   co_await NextFrame{}                the next frame
//   co_await WaitUntil{predicate}       the first frame the predicate holds
//   co_await OtherRoutine()             another Task, run to its end
// Every wait lasts at least until the next frame. Tasks run in the loop's "tasks due" phase.
#pragma once

#include "engine/task/TaskFramePool.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

// Names a started task; StopTask clears it. Stays harmless after the task has ended.
struct TaskHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
};

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Scaled, Realtime, Frame, Predicate, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;     // target clock value for Scaled / Realtime
        int64_t afterFrame = 0; // earliest frame is afterFrame + 1
        std::function<bool()> predicate;
        Handle child;

        ~promise_type() {
            if (child) {
                child.destroy();
            }
        }
        // Frames come from TaskFramePool: starting a routine during play takes no heap memory.
        static void* operator new(std::size_t bytes) { return TaskFramePool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            TaskFramePool::Free(frame, bytes);
        }
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);

        struct ChildAwaiter {
            promise_type* parent;
            Handle child;
            bool await_ready();
            void await_suspend(std::coroutine_handle<>) {}
            void await_resume() {}
        };
        ChildAwaiter await_transform(Task&& task);

        // Whether the routine may resume now.
        bool Ready() const;
    };

    Task() = default;
    explicit Task(Handle h) : _handle(h) {}
    Task(Task&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool valid() const { return static_cast<bool>(_handle); }
    bool done() const { return !_handle || _handle.done(); }
    // Resumes the innermost waiting routine if its wait is over; true once the whole task ended.
    bool Step();
    // First run, up to the first wait (done by StartTask).
    bool Begin();

private:
    static bool StepHandle(Handle h);
    void Release() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

} // namespace engine
