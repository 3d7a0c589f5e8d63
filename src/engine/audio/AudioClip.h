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
};

} // namespace engine
