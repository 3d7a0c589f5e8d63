// The WAV header and the writer thread.
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Streams samples to a WAV file through two blocks that swap roles between the caller and a writer
// thread. Open writes a header with a data size of zero and starts the thread; Write fills one
// block and HandOver passes it on; Close drains the rest, joins the thread and writes the header
// again with the real size. The pending count, guarded by the mutex, says who owns the other
// block: above zero it is the writer's. Open, Write and Close belong on one thread, as the fill
// count has no lock.
void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

// The 44-byte header of a PCM file holding dataBytes of samples.
void Header(uint8_t (&h)[44], int rate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 44 - 8 = 36.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, static_cast<uint16_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint16_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

} // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string* error) {
    Close();
    _file = std::fopen(path.c_str(), "wb");
    if (_file == nullptr) {
        if (error != nullptr) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
        }
        return false;
    }
    _sampleRate = sampleRate;
    _channels = channels;
    uint8_t header[44];
    Header(header, sampleRate, channels, 0);
    _failed = std::fwrite(header, 1, sizeof header, _file) != sizeof header;
    // Sizing both blocks here leaves Write with nothing but copying.
    for (auto& block : _blocks) {
        block.assign(BlockSamples, 0);
    }
    _filling = 0;
    _fillCount = 0;
    _pendingCount = 0;
    _written = 0;
    _stop = false;
    _thread = std::thread([this] { WriterLoop(); });
    return true;
}

void WavWriter::WriterLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _pendingCount > 0 || _stop; });
        // Pending samples are looked at before the stop flag, so the last block is saved before
        // the thread ends.
        if (_pendingCount == 0) {
            return;
        }
        // This block stays put during the unlocked write: HandOver swaps only once the pending
        // count is back to zero.
        const int16_t* data = _blocks[1 - _filling].data();
        const size_t count = _pendingCount;
        lock.unlock();
        const bool ok = std::fwrite(data, sizeof(int16_t), count, _file) == count;
        lock.lock();
        _failed = _failed || !ok;
        _written += count;
        _pendingCount = 0;
        _wake.notify_all();
    }
}

void WavWriter::HandOver() {
    std::unique_lock lock(_mutex);
    _wake.wait(lock, [this] { return _pendingCount == 0; });
    _pendingCount = _fillCount;
    _filling = 1 - _filling;
    _fillCount = 0;
    _wake.notify_all();
}

void WavWriter::Write(const int16_t* samples, size_t count) {
    if (_file == nullptr) {
        return;
    }
    while (count > 0) {
        const size_t n = std::min(count, BlockSamples - _fillCount);
        std::memcpy(_blocks[_filling].data() + _fillCount, samples, n * sizeof(int16_t));
        _fillCount += n;
        samples += n;
        count -= n;
        if (_fillCount == BlockSamples) {
            HandOver();
        }
    }
}

bool WavWriter::Close() {
    if (_file == nullptr) {
        return true;
    }
    if (_fillCount > 0) {
        HandOver();
    }
    {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _pendingCount == 0; });
        _stop = true;
        _wake.notify_all();
    }
    // After the join the writer's fields can be read without the mutex.
    _thread.join();
    uint8_t header[44];
    Header(header, _sampleRate, _channels, static_cast<uint32_t>(_written * sizeof(int16_t)));
    bool ok = !_failed && std::fseek(_file, 0, SEEK_SET) == 0 &&
              std::fwrite(header, 1, sizeof header, _file) == sizeof header;
    // fclose stands first so the file is closed even after an earlier failure.
    ok = std::fclose(_file) == 0 && ok;
    _file = nullptr;
    return ok;
}

} // namespace engine
