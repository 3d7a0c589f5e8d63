// The writer thread and its hand-over: one pending slot under a mutex, swapped buffers, and the
// results kept for the main thread to collect (nothing is logged from the thread). The thread
// runs in the background scheduling class, so that waking it never takes the game's core.
#include "engine/platform/BackgroundFileWriter.h"

#include "engine/platform/FileSystem.h"

#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace engine {

namespace {

// A woken thread of the normal class may preempt the one that woke it: the game would lose its
// core in the middle of the frame that saved. A batch thread waits for its turn instead; it
// still gets its fair share, so writes are not starved. Elsewhere the default class stays.
void RunInBackgroundClass() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

} // namespace

BackgroundFileWriter::BackgroundFileWriter() : _thread([this] { Run(); }) {
}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        PassOnKeptBack();
        _stop = true;
    }
    _work.notify_one();
    _thread.join();
}

void BackgroundFileWriter::Submit(const std::string& path, std::string& text) {
    _keptBackPath.assign(path);
    _keptBackText.swap(text);
    _keptBack = true;
    Poll();
}

void BackgroundFileWriter::Poll() {
    if (!_keptBack) {
        return;
    }
    // The thread holds the lock only for a few swaps, but it may lose its core meanwhile:
    // waiting for it here could cost the frame a whole time slice.
    std::unique_lock<std::mutex> lock(_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;
    }
    PassOnKeptBack();
    lock.unlock();
    _work.notify_one();
}

void BackgroundFileWriter::PassOnKeptBack() {
    if (!_keptBack) {
        return;
    }
    _pendingPath.swap(_keptBackPath);
    _pendingText.swap(_keptBackText);
    _pending = true;
    _keptBack = false;
}

bool BackgroundFileWriter::Flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    if (_keptBack) {
        PassOnKeptBack();
        _work.notify_one();
    }
    _idle.wait(lock, [this] { return !_pending && !_writing; });
    return _lastSucceeded;
}

bool BackgroundFileWriter::TakeFailure(std::string& error, uint64_t& count) {
    if (!_failed.load(std::memory_order_acquire)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    error.swap(_lastError);
    count = _failures;
    _failures = 0;
    _failed.store(false, std::memory_order_release);
    return true;
}

void BackgroundFileWriter::Run() {
    RunInBackgroundClass();
    std::string error;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _work.wait(lock, [this] { return _pending || _stop; });
        if (!_pending) {
            return; // stopped with nothing left to write
        }
        _text.swap(_pendingText);
        _path.assign(_pendingPath);
        _pending = false;
        _writing = true;
        lock.unlock();

        const bool written = FileSystem::ReplaceAtomically(_path, _text, error);

        lock.lock();
        _writing = false;
        _lastSucceeded = written;
        if (!written) {
            _lastError.swap(error);
            ++_failures;
            _failed.store(true, std::memory_order_release);
        }
        if (!_pending) {
            _idle.notify_all();
        }
    }
}

} // namespace engine
