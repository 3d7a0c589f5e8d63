// One thread that replaces files atomically (FileSystem::ReplaceAtomically) off the main thread.
// Texts handed over while the thread is busy collapse into one write of the newest; handing over
// never waits for the thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class BackgroundFileWriter {
public:
    BackgroundFileWriter();
    // Finishes what was handed over, then stops the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Hands text over to be written to path, replacing any text not yet started. The buffers are
    // swapped, not copied: text comes back holding an older buffer (contents unspecified) for
    // the caller to fill next time, so a steady stream of writes allocates nothing. Never waits:
    // while the thread holds the hand-over, the text stays on this side until Poll or Flush.
    void Submit(const std::string& path, std::string& text);
    // Passes on a text that Submit had to keep back. Cheap when there is none: every frame.
    void Poll();
    // Blocks until everything handed over is on disk or has failed. True when the newest
    // finished write succeeded (or nothing was ever written).
    bool Flush();
    // True once per run of failures since the last call, with the newest reason in error and
    // the number of failed writes in count. Cheap when nothing failed: meant for every frame.
    bool TakeFailure(std::string& error, uint64_t& count);

private:
    void Run();
    // Moves the kept-back text into the pending slot; the caller holds _mutex.
    void PassOnKeptBack();

    std::mutex _mutex;
    std::condition_variable _work; // the thread waits here for text or the stop
    std::condition_variable _idle; // Flush waits here for the thread to run dry
    std::string _pendingPath;
    std::string _pendingText;
    bool _pending = false;
    bool _writing = false;
    bool _stop = false;
    bool _lastSucceeded = true;
    uint64_t _failures = 0; // since the last TakeFailure
    std::string _lastError;
    std::atomic<bool> _failed{false}; // lets TakeFailure skip the lock when nothing failed

    // The submitting thread's own: a text Submit could not hand over without waiting.
    std::string _keptBackPath;
    std::string _keptBackText;
    bool _keptBack = false;

    // The thread's own: the text being written and its path.
    std::string _path;
    std::string _text;
    std::thread _thread; // last: starts once every other member exists
};

} // namespace engine
