// Writes 16-bit PCM into a WAV file from the frame loop without touching the disk on the
// caller's thread: samples fill one of two fixed blocks, and a writer thread saves full blocks.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    bool Open(const std::string& path, int sampleRate, int channels, std::string* error);
    bool isOpen() const { return _file != nullptr; }
    // Appends interleaved samples; allocates nothing.
    void Write(const int16_t* samples, size_t count);
    // Saves what is left, completes the header and closes; false when a write failed.
    bool Close();

private:
    static constexpr size_t BlockSamples = 1 << 16;

    void WriterLoop();
    void HandOver(); // the filling block goes to the writer (waits while it is busy)

    std::FILE* _file = nullptr;
    int _sampleRate = 0;
    int _channels = 0;
    std::vector<int16_t> _blocks[2];
    size_t _filling = 0;      // index of the block being filled
    size_t _fillCount = 0;    // samples in it
    size_t _pendingCount = 0; // samples of the other block, waiting to be written (0: idle)
    uint64_t _written = 0;    // samples saved
    bool _stop = false;
    bool _failed = false;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::thread _thread;
};

} // namespace engine
