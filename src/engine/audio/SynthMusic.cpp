// Reading tracker definitions and rendering them channel by channel.
#include "engine/audio/SynthMusic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Turns the lines of a track definition into a flat list of rows and renders it to a mono 16-bit
// clip. Parse checks the text, copies an instrument into each channel and strings the ordered
// patterns together. Render then runs RenderChannel once per channel, each run adding into one
// shared float buffer. Rendering relies on Parse having set the tempo, the rows per beat and rows
// as wide as the channel list.
double NoteFrequency(int note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

} // namespace

// Steps count from C, so A and B sit at 9 and 11 although their letters come first. C#4 gives (4 +
// 1) * 12 + 1 = 61. Valid words never give a negative number, which leaves those free for Hold and
// Release.
int SynthMusic::NoteNumber(const std::string& word) {
    static constexpr int Steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (word.size() != 3 || word[0] < 'A' || word[0] > 'G' || word[2] < '0' || word[2] > '9') {
        return -1;
    }
    int step = Steps[word[0] - 'A'];
    if (word[1] == '#') {
        ++step;
    } else if (word[1] != '-') {
        return -1;
    }
    return (word[2] - '0' + 1) * 12 + step;
}

// 16 rows at tempo 120 with 2 rows per beat last 16 * 60 / 240 = 4 seconds. Both divisors start at
// zero, so they must be set first.
double SynthMusic::lengthSeconds() const {
    return static_cast<double>(_rows.size()) * 60.0 / (_tempo * _rowsPerBeat);
}

// Settings have to precede the first pattern, since from there on any line other than pattern or
// order is read as a row. Reading starts at index 1, so the first line is not looked at here.
SynthMusic SynthMusic::Parse(const std::vector<SynthText::Line>& lines, const std::string& file) {
    SynthMusic m;
    std::map<std::string, std::vector<std::vector<int>>> patterns;
    std::vector<std::vector<int>>* pattern = nullptr;
    std::string patternName;
    std::vector<std::string> order;
    for (size_t i = 1; i < lines.size(); ++i) {
        const SynthText::Line& line = lines[i];
        const std::string& key = line.words[0];
        // After "pattern", every line is a row until the next pattern or the order.
        const bool row = (pattern != nullptr && key != "pattern" && key != "order") ||
                         NoteNumber(key) >= 0 || key == "..." || key == "---";
        if (row) {
            if (pattern == nullptr) {
                SynthText::Fail(file, "pattern",
                                "line " + std::to_string(line.number) +
                                    ": a row outside a pattern");
            }
            const std::string rowKey =
                "pattern " + patternName + " row " + std::to_string(pattern->size());
            // One event per channel in every row is what lets RenderChannel index a row by
            // channel. The channel list cannot change by now, because a channels line after a
            // pattern would itself be taken for a row.
            if (line.words.size() != m._channels.size()) {
                SynthText::Fail(file, rowKey,
                                "line " + std::to_string(line.number) + ": expected " +
                                    std::to_string(m._channels.size()) + " columns");
            }
            std::vector<int> row;
            for (const std::string& word : line.words) {
                int event = word == "..." ? Hold : word == "---" ? Release : NoteNumber(word);
                // NoteNumber's failure value equals Hold, so the word itself tells a real hold
                // from a bad note.
                if (event == -1 && word != "...") {
                    SynthText::Fail(file, rowKey, "'" + word + "' is no note, --- or ...");
                }
                row.push_back(event);
            }
            pattern->push_back(std::move(row));
        } else if (key == "tempo") {
            SynthText::RequireWords(line, 2, file, key);
            m._tempo = SynthText::Number(line, 1, 20.0, 400.0, file, key);
        } else if (key == "rows") {
            SynthText::RequireWords(line, 2, file, key);
            m._rowsPerBeat = static_cast<int>(SynthText::Number(line, 1, 1.0, 16.0, file, key));
        } else if (key == "instrument") {
            if (line.words.size() < 3) {
                SynthText::Fail(file, key, "expected a name and a wave");
            }
            const std::string ikey = "instrument " + line.words[1];
            Instrument inst;
            if (!SynthOscillator::WaveFromName(line.words[2], inst.wave)) {
                SynthText::Fail(file, ikey, "unknown wave '" + line.words[2] + "'");
            }
            for (size_t w = 3; w < line.words.size(); w += 2) {
                const std::string& setting = line.words[w];
                const std::string skey = ikey + " " + setting;
                auto value = [&](double min, double max) {
                    return SynthText::Number(line, w + 1, min, max, file, skey);
                };
                if (setting == "volume") {
                    inst.volume = value(0.0, 1.0);
                } else if (setting == "duty") {
                    inst.duty = value(0.05, 0.95);
                } else if (setting == "attack") {
                    // The times have a floor above zero because RenderChannel divides by them;
                    // 0.0005 s is about 22 samples.
                    inst.attack = value(0.0005, 10.0);
                } else if (setting == "decay") {
                    inst.decay = value(0.0005, 10.0);
                } else if (setting == "sustain") {
                    inst.sustain = value(0.0, 1.0);
                } else if (setting == "release") {
                    inst.release = value(0.0005, 10.0);
                } else if (setting == "vibrato") {
                    inst.vibratoDepth = value(0.0, 12.0);
                    inst.vibratoRate = SynthText::Number(line, w + 2, 0.0, 100.0, file, skey);
                    // Vibrato takes two numbers, so this extra step plus the loop's two moves past
                    // all three words.
                    ++w;
                } else {
                    SynthText::Fail(file, skey, "unknown instrument setting");
                }
            }
            m._instruments[line.words[1]] = inst;
        } else if (key == "channels") {
            if (line.words.size() < 2) {
                SynthText::Fail(file, key, "expected at least one instrument");
            }
            for (size_t w = 1; w < line.words.size(); ++w) {
                auto it = m._instruments.find(line.words[w]);
                if (it == m._instruments.end()) {
                    SynthText::Fail(file, key, "unknown instrument '" + line.words[w] + "'");
                }
                // The channel gets its own copy, so redefining the instrument afterwards leaves it
                // as it was.
                m._channels.push_back(it->second);
            }
        } else if (key == "pattern") {
            SynthText::RequireWords(line, 2, file, key);
            if (m._channels.empty()) {
                SynthText::Fail(file, "channels", "must come before the first pattern");
            }
            patternName = line.words[1];
            // A name seen before yields its existing rows, and new ones are appended to them. The
            // pointer stays valid as further patterns are added, because std::map does not move
            // its elements.
            pattern = &patterns[patternName];
        } else if (key == "order") {
            order.assign(line.words.begin() + 1, line.words.end());
        } else {
            SynthText::Fail(file, key,
                            "line " + std::to_string(line.number) + ": unknown music setting");
        }
    }
    // Accepted values are positive, so a zero still here means the line was absent. These checks
    // must precede lengthSeconds, which divides by both fields.
    if (m._tempo <= 0.0) {
        SynthText::Fail(file, "tempo", "missing");
    }
    if (m._rowsPerBeat <= 0) {
        SynthText::Fail(file, "rows", "missing");
    }
    if (order.empty()) {
        SynthText::Fail(file, "order", "missing");
    }
    for (const std::string& name : order) {
        auto it = patterns.find(name);
        if (it == patterns.end() || it->second.empty()) {
            SynthText::Fail(file, "order", "no pattern '" + name + "' with rows");
        }
        m._rows.insert(m._rows.end(), it->second.begin(), it->second.end());
    }
    if (m.lengthSeconds() > MaxSeconds) {
        SynthText::Fail(file, "order", "the track is longer than ten minutes");
    }
    return m;
}

void SynthMusic::RenderChannel(size_t channel, std::vector<float>& mix) const {
    const Instrument& inst = _channels[channel];
    const double rate = SampleRate;
    const double rowSamples = rate * 60.0 / (_tempo * _rowsPerBeat);
    // Seeding by channel gives noise channels different sequences, yet the same ones on each
    // render.
    SynthOscillator osc(inst.wave, 0x1B873593u * static_cast<uint32_t>(channel + 1));
    osc.set_duty(static_cast<float>(inst.duty));
    enum class Stage { Off, Attack, Decay, Hold, Release } stage = Stage::Off;
    double level = 0.0;
    double releaseStep = 0.0;
    double frequency = 0.0;
    double noteTime = 0.0;
    size_t row = 0;
    size_t nextRowAt = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        if (i == nextRowAt && row < _rows.size()) {
            const int event = _rows[row][channel];
            if (event >= 0) {
                // Only a silent channel restarts the wave; resetting the phase of a sounding note
                // would make it jump.
                if (stage == Stage::Off) {
                    osc.ResetPhase();
                }
                frequency = NoteFrequency(event);
                stage = Stage::Attack; // from the current level: a new note never clicks
                noteTime = 0.0;
            } else if (event == Release && stage != Stage::Off) {
                stage = Stage::Release;
                // Dividing the present level by the release time makes the fade last that time
                // from any level: from 0.5 with 0.1 s, 4410 steps of about 0.000113.
                releaseStep = level / (inst.release * rate);
            }
            ++row;
            // Rounding the product, not adding up a rounded step, keeps errors from piling up:
            // tempo 130 with 4 rows per beat gives about 5088.46 samples a row, so later rows
            // start at 5088, 10177 and 15265.
            nextRowAt = static_cast<size_t>(std::llround(static_cast<double>(row) * rowSamples));
        }
        switch (stage) {
        case Stage::Off:
            continue;
        case Stage::Attack:
            level += 1.0 / (inst.attack * rate);
            if (level >= 1.0) {
                level = 1.0;
                stage = Stage::Decay;
            }
            break;
        case Stage::Decay:
            level -= (1.0 - inst.sustain) / (inst.decay * rate);
            if (level <= inst.sustain) {
                level = inst.sustain;
                stage = Stage::Hold;
            }
            break;
        case Stage::Hold:
            break;
        case Stage::Release:
            level -= releaseStep;
            if (level <= 0.0) {
                level = 0.0;
                stage = Stage::Off;
            }
            break;
        }
        double f = frequency;
        if (inst.vibratoDepth > 0.0) {
            // The vibrato sets in after a short while, as a player's would.
            const double depth = inst.vibratoDepth * std::min(noteTime / 0.2, 1.0);
            // An octave is 12 semitones, so a swing of 12 at its peak doubles or halves the
            // frequency.
            f *= std::exp2(depth * std::sin(2.0 * std::numbers::pi * inst.vibratoRate * noteTime) /
                           12.0);
        }
        noteTime += 1.0 / rate;
        mix[i] += static_cast<float>(osc.Next(f, rate) * level * inst.volume);
    }
}

AudioClip SynthMusic::Render(const std::string& name) const {
    const size_t length = static_cast<size_t>(std::llround(lengthSeconds() * SampleRate));
    std::vector<float> mix(length, 0.0f);
    for (size_t c = 0; c < _channels.size(); ++c) {
        RenderChannel(c, mix);
    }
    // The fade counts back from the end, so the very last sample is multiplied by 0. The min keeps
    // a clip shorter than the fade within its bounds.
    const size_t fade = std::min(length, static_cast<size_t>(FadeSeconds * SampleRate));
    for (size_t i = 0; i < fade; ++i) {
        mix[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = SampleRate;
    clip.channels = 1;
    clip.samples.resize(length);
    for (size_t i = 0; i < length; ++i) {
        // Channels add up and can pass full scale; without the clamp the conversion to int16_t
        // would leave its range.
        const float v = std::clamp(mix[i], -1.0f, 1.0f);
        clip.samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return clip;
}

} // namespace engine
