// The writer thread and its hand-over: one pending slot under a mutex, swapped buffers, and the
// results kept for the main thread to collect (nothing is logged from the thread).
#include "engine/platform/BackgroundFileWriter.h"

#include "engine/platform/FileSystem.h"

#include <utility>

namespace engine {

BackgroundFileWriter::BackgroundFileWriter() : _thread([this] { Run(); }) {
}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _work.notify_one();
    _thread.join();
}

void BackgroundFileWriter::Submit(const std::string& path, std::string& text) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _pendingPath.assign(path);
        _pendingText.swap(text);
        _pending = true;
    }
    _work.notify_one();
}

bool BackgroundFileWriter::Flush() {
    std::unique_lock<std::mutex> lock(_mutex);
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
