// One oscillator of the synthesiser: the wave shapes shared by effects and music, and the noise
// generator they use. Noise has a generator of its own, so sounds never touch the game's random.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class SynthOscillator {
public:
    enum class Wave { Square, Saw, Triangle, Sine, Noise };

    // The wave of a definition word ("square", "saw", "triangle", "sine", "noise").
    static bool WaveFromName(const std::string& name, Wave& out);

    explicit SynthOscillator(Wave wave = Wave::Square, uint32_t noiseSeed = 0x9E3779B9u);

    void set_duty(float duty) { _duty = duty; }
    float duty() const { return _duty; }
    // Restarts the cycle (a new note): the wave then starts at its zero crossing.
    void ResetPhase() { _phase = 0.0; }
    // The next sample, -1 to 1, at frequency Hz. Square and saw edges are smoothed (PolyBLEP),
    // which keeps the high notes from aliasing into noise.
    float Next(double frequency, double sampleRate);
    // A white noise sample, -1 to 1.
    float WhiteNoise();

private:
    Wave _wave;
    float _duty = 0.5f;
    double _phase = 0.0;
    uint32_t _noiseState;
    float _noiseValue = 0.0f;
    int _noiseStep = -1;
};

} // namespace engine
