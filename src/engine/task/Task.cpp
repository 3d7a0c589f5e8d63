// Waiting rules of Task.
#include "engine/task/Task.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace engine {

// Each wait stores its condition and the current frame number in the routine's promise, and
// stepping the task tests them before resuming. Awaited tasks form a chain from parent to child,
// which is walked down to the innermost waiting one. An exception that escapes a routine is logged
// and goes no further, so the routine counts as done and a waiting parent carries on.
void Task::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Application::ReportLog(e.what(), "Task ()", LogType::Exception);
    } catch (...) {
        Application::ReportLog("unknown exception", "Task ()", LogType::Exception);
    }
}

std::suspend_always Task::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    until = Time::timeAsDouble() + w.seconds;
    afterFrame = Time::frameCount();
    return {};
}

std::suspend_always Task::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = Time::realtimeAsDouble() + w.seconds;
    afterFrame = Time::frameCount();
    return {};
}

std::suspend_always Task::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    afterFrame = Time::frameCount();
    return {};
}

std::suspend_always Task::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Predicate;
    predicate = std::move(w.predicate);
    afterFrame = Time::frameCount();
    return {};
}

Task::promise_type::ChildAwaiter Task::promise_type::await_transform(Task&& task) {
    // Emptying the Task hands its frame to the awaiter, so the Task's destructor does not destroy
    // it.
    return ChildAwaiter{this, std::exchange(task._handle, {})};
}

bool Task::promise_type::ChildAwaiter::await_ready() {
    if (!child) {
        return true;
    }
    // The child runs at once up to its first wait; if it ends without one, the parent goes on
    // without suspending.
    child.resume();
    if (child.done()) {
        child.destroy();
        return true;
    }
    parent->wait = WaitKind::Child;
    parent->child = child;
    return false;
}

bool Task::promise_type::Ready() const {
    // A wait begun in frame 10 is not over before frame 11, even for zero seconds or a predicate
    // that already holds.
    if (Time::frameCount() <= afterFrame) {
        return false;
    }
    switch (wait) {
    case WaitKind::Scaled:
        return Time::timeAsDouble() + 1e-9 >= until;
    case WaitKind::Realtime:
        return Time::realtimeAsDouble() + 1e-9 >= until;
    case WaitKind::Predicate:
        return !predicate || predicate();
    default:
        return true;
    }
}

bool Task::StepHandle(Handle h) {
    auto& p = h.promise();
    if (p.wait == WaitKind::Child && p.child) {
        if (!StepHandle(p.child)) {
            return false;
        }
        p.child.destroy();
        // Cleared before resuming, because the promise's destructor would otherwise destroy the
        // frame a second time.
        p.child = {};
        p.wait = WaitKind::None;
        h.resume();
        return h.done();
    }
    if (!p.Ready()) {
        return false;
    }
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

bool Task::Begin() {
    if (!_handle) {
        return true;
    }
    _handle.resume();
    return _handle.done();
}

bool Task::Step() {
    return done() || StepHandle(_handle);
}

} // namespace engine
