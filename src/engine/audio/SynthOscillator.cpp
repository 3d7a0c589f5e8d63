// Wave shapes and the noise generator.
#include "engine/audio/SynthOscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// PolyBLEP: the correction that rounds a step at phase 0 over one sample on each side.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

bool SynthOscillator::WaveFromName(const std::string& name, Wave& out) {
    static constexpr struct {
        const char* name;
        Wave wave;
    } names[] = {{"square", Wave::Square},
                 {"saw", Wave::Saw},
                 {"triangle", Wave::Triangle},
                 {"sine", Wave::Sine},
                 {"noise", Wave::Noise}};
    for (const auto& n : names) {
        if (name == n.name) {
            out = n.wave;
            return true;
        }
    }
    return false;
}

SynthOscillator::SynthOscillator(Wave wave, uint32_t noiseSeed)
    : _wave(wave), _noiseState(noiseSeed != 0 ? noiseSeed : 1u) {
}

float SynthOscillator::WhiteNoise() {
    // xorshift32: fast, and the same sound on every machine.
    _noiseState ^= _noiseState << 13;
    _noiseState ^= _noiseState >> 17;
    _noiseState ^= _noiseState << 5;
    return static_cast<float>(_noiseState) / 2147483648.0f - 1.0f;
}

float SynthOscillator::Next(double frequency, double sampleRate) {
    const double dt = std::fmin(frequency / sampleRate, 0.5);
    const double t = _phase;
    double out = 0.0;
    switch (_wave) {
    case Wave::Square: {
        const double duty = std::clamp(static_cast<double>(_duty), 0.05, 0.95);
        out = t < duty ? 1.0 : -1.0;
        out += Blep(t, dt);
        out -= Blep(std::fmod(t + 1.0 - duty, 1.0), dt);
        break;
    }
    case Wave::Saw:
        out = 2.0 * t - 1.0 - Blep(t, dt);
        break;
    case Wave::Triangle:
        out = t < 0.25 ? 4.0 * t : t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0;
        break;
    case Wave::Sine:
        out = std::sin(2.0 * std::numbers::pi * t);
        break;
    case Wave::Noise: {
        // Sixteen new values a cycle: the note's pitch decides how bright the hiss is.
        const int step = static_cast<int>(t * 16.0);
        if (step != _noiseStep) {
            _noiseStep = step;
            _noiseValue = WhiteNoise();
        }
        out = _noiseValue;
        break;
    }
    }
    _phase += dt;
    if (_phase >= 1.0) {
        _phase -= 1.0;
        _noiseStep = -1;
    }
    return static_cast<float>(out);
}

} // namespace engine
