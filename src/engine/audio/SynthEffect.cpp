// Reading effect definitions and rendering them.
#include "engine/audio/SynthEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Turns the lines of an effect definition into samples. Parse fills and checks the settings,
// Render sizes a mix buffer for all the repeats and calls RenderOnce for each, and the summed
// result is clamped to 16 bits. Pitch changes are added up in semitones and become a frequency
// factor only here, where 12 gives 2 and -12 gives 0.5. RenderOnce relies on the ranges Parse asks
// for, such as an arpeggio step above zero.
double Semitones(double s) {
    return std::exp2(s / 12.0);
}

} // namespace

SynthEffect SynthEffect::Parse(const std::vector<SynthText::Line>& lines, const std::string& file) {
    SynthEffect e;
    bool haveWave = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const SynthText::Line& line = lines[i];
        const std::string& key = line.words[0];
        auto number = [&](size_t index, double min, double max) {
            return SynthText::Number(line, index, min, max, file, key);
        };
        auto single = [&](double min, double max) {
            SynthText::RequireWords(line, 2, file, key);
            return number(1, min, max);
        };
        if (key == "wave") {
            SynthText::RequireWords(line, 2, file, key);
            if (!SynthOscillator::WaveFromName(line.words[1], e._wave)) {
                SynthText::Fail(file, key, "unknown wave '" + line.words[1] + "'");
            }
            haveWave = true;
        } else if (key == "frequency") {
            e._frequency = single(20.0, 20000.0);
        } else if (key == "slide") {
            e._slide = single(-32.0, 32.0);
        } else if (key == "arpeggio") {
            if (line.words.size() < 3) {
                SynthText::Fail(file, key, "expected a step and at least one offset");
            }
            e._arpeggioStep = number(1, 0.001, 10.0);
            for (size_t w = 2; w < line.words.size(); ++w) {
                e._arpeggio.push_back(number(w, -48.0, 48.0));
            }
        } else if (key == "vibrato") {
            SynthText::RequireWords(line, 3, file, key);
            e._vibratoDepth = number(1, 0.0, 12.0);
            e._vibratoRate = number(2, 0.0, 100.0);
        } else if (key == "duty") {
            if (line.words.size() != 2 && line.words.size() != 3) {
                SynthText::Fail(file, key, "expected a width and an optional sweep");
            }
            e._duty = number(1, 0.05, 0.95);
            e._dutySweep = line.words.size() == 3 ? number(2, -10.0, 10.0) : 0.0;
        } else if (key == "attack") {
            e._attack = single(0.0, 10.0);
        } else if (key == "sustain") {
            e._sustain = single(0.0, 10.0);
        } else if (key == "decay") {
            e._decay = single(0.0, 10.0);
        } else if (key == "punch") {
            e._punch = single(0.0, 1.0);
        } else if (key == "noise") {
            e._noise = single(0.0, 1.0);
        } else if (key == "lowpass") {
            e._lowpass = single(20.0, 20000.0);
        } else if (key == "repeat") {
            SynthText::RequireWords(line, 4, file, key);
            // The cast drops any fraction: a count of 2.9 plays twice.
            e._repeatCount = static_cast<int>(number(1, 1.0, 16.0));
            e._repeatInterval = number(2, 0.0, 10.0);
            e._repeatShift = number(3, -24.0, 24.0);
        } else if (key == "volume") {
            e._volume = single(0.0, 1.0);
        } else {
            SynthText::Fail(file, key, "unknown effect setting");
        }
    }
    if (!haveWave) {
        SynthText::Fail(file, "wave", "missing");
    }
    // Zero is the default and lies below the accepted range of 20 to 20000, so it marks a setting
    // that was not given.
    if (e._frequency <= 0.0) {
        SynthText::Fail(file, "frequency", "missing");
    }
    if (e._attack + e._sustain + e._decay <= 0.0) {
        SynthText::Fail(file, "decay", "the effect has no length (attack + sustain + decay)");
    }
    // The last repeat starts after count - 1 intervals: a 0.5 second effect played 3 times at 4
    // second intervals lasts 8.5 seconds. The limit also bounds the buffer Render allocates, to
    // 441001 samples.
    if (e._attack + e._sustain + e._decay + e._repeatInterval * (e._repeatCount - 1) > MaxSeconds) {
        SynthText::Fail(file, "decay", "the effect is longer than ten seconds");
    }
    return e;
}

void SynthEffect::RenderOnce(std::vector<float>& out, size_t start, double semitones) const {
    const double rate = SampleRate;
    const size_t length = static_cast<size_t>(std::ceil((_attack + _sustain + _decay) * rate));
    // The start sample is part of the seed, so repeats that start at different times get different
    // noise. The second generator has its own base seed, which keeps it apart from a noise wave in
    // the first.
    SynthOscillator osc(_wave, 0x2545F491u + static_cast<uint32_t>(start));
    SynthOscillator noise(SynthOscillator::Wave::Noise, 0x68E31DA4u + static_cast<uint32_t>(start));
    double low = 0.0;
    // The share of the gap to the input that the filter closes per sample: about 0.43 for a 4000
    // Hz cutoff. Without a cutoff it is 1 and the sample passes unchanged.
    const double lowpassAlpha =
        _lowpass > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * _lowpass / rate) : 1.0;
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double level;
        // A phase of zero length is never entered, so the divisions by _attack and _sustain cannot
        // be by zero; the decay branch tests for it itself.
        if (t < _attack) {
            level = t / _attack;
        } else if (t < _attack + _sustain) {
            // With a punch of 0.5 the level falls from 1.5 to 1 over the hold.
            level = 1.0 + _punch * (1.0 - (t - _attack) / _sustain);
        } else {
            const double fall = _decay > 0.0 ? 1.0 - (t - _attack - _sustain) / _decay : 0.0;
            level = std::max(fall, 0.0);
            // Halfway through the decay the level is 0.25, not 0.5.
            level *= level; // a falling curve sounds more natural than a straight line
        }
        // Octaves become semitones: a slide of -3 has lowered the pitch by 18 semitones after half
        // a second.
        double shift = semitones + _slide * 12.0 * t;
        if (!_arpeggio.empty()) {
            // With steps of 0.08 seconds, t = 0.2 gives index 2, the third offset. Once the list
            // is used up, the last offset holds; it does not start over.
            const size_t step =
                std::min(static_cast<size_t>(t / _arpeggioStep), _arpeggio.size() - 1);
            shift += _arpeggio[step];
        }
        if (_vibratoDepth > 0.0) {
            shift += _vibratoDepth * std::sin(2.0 * std::numbers::pi * _vibratoRate * t);
        }
        // The upper limit is 19845 Hz, under the 22050 Hz that this sample rate can carry, however
        // far slide, arpeggio and vibrato push the pitch.
        const double frequency = std::clamp(_frequency * Semitones(shift), 20.0, rate * 0.45);
        osc.set_duty(static_cast<float>(std::clamp(_duty + _dutySweep * t, 0.05, 0.95)));
        double sample = osc.Next(frequency, rate);
        if (_noise > 0.0) {
            sample = sample * (1.0 - _noise) + noise.WhiteNoise() * _noise;
        }
        low += (sample - low) * lowpassAlpha;
        // A millisecond's rise even without attack: a hard first sample would click.
        level *= std::min(t / 0.001, 1.0);
        // Dividing by 1 + _punch brings the start of the hold back to _volume, so punch lowers the
        // rest of the sound and does not raise the peak. Adding, not assigning, lets overlapping
        // repeats mix.
        out[start + i] += static_cast<float>(low * level / (1.0 + _punch) * _volume);
    }
}

AudioClip SynthEffect::Render(const std::string& name) const {
    const double once = _attack + _sustain + _decay;
    const double total = once + _repeatInterval * (_repeatCount - 1);
    // The extra sample leaves room for start and length being rounded separately.
    std::vector<float> mix(static_cast<size_t>(std::ceil(total * SampleRate)) + 1, 0.0f);
    for (int r = 0; r < _repeatCount; ++r) {
        // For "repeat 2 0.12 5" the second play starts at sample 5292, 5 semitones up; a third
        // would be 10 up.
        const size_t start = static_cast<size_t>(std::llround(r * _repeatInterval * SampleRate));
        RenderOnce(mix, start, r * _repeatShift);
    }
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = SampleRate;
    clip.channels = 1;
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Overlapping repeats can sum beyond full scale, so the clamp waits until all of them are
        // in the mix.
        const float v = std::clamp(mix[i], -1.0f, 1.0f);
        clip.samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return clip;
}

} // namespace engine
