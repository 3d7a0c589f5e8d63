// A sound as a named buffer of PCM samples, shared read-only once made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;       // samples per second per channel
    int channels = 1;             // 1 mono, 2 stereo
    std::vector<int16_t> samples; // interleaved when stereo

    // Sample frames (one sample per channel each).
    int64_t frames() const {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
    double lengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

} // namespace engine
