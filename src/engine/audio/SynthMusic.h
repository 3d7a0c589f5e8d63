// A music track made by the synthesiser from note patterns in a small tracker-like text format
// (data/audio/<Name>.txt):
//
//   music                       first word of the file
//   tempo 120                   beats per minute
//   rows 2                      rows per beat (2: a row is an eighth note in 4/4)
//   instrument lead square volume 0.2 duty 0.25 attack 0.01 decay 0.2 sustain 0.5 release 0.1
//              vibrato 0.2 5    (one line) wave, then settings: volume (0 to 1), duty, attack,
//                               decay and release in seconds, sustain level (0 to 1), vibrato
//                               depth in semitones and rate in Hz
//   channels lead bass hat      one instrument per channel, columns left to right
//   pattern A                   a named block of rows, one word per channel on each row:
//   E-5 A-2 C-8                   a note (C-4, C#4 ... B-9) starts, --- releases, ... holds
//   order A B A C               the patterns played in turn; the track is exactly their rows
//
// Each track fades its last few milliseconds to silence, so that it can follow itself (or any
// other track) without a click.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthOscillator.h"
#include "engine/audio/SynthText.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SynthMusic {
public:
    static constexpr int SampleRate = 44100;
    static constexpr double FadeSeconds = 0.03;
    static constexpr double MaxSeconds = 600.0;

    // Reads a definition; throws DataError naming file and the key.
    static SynthMusic Parse(const std::vector<SynthText::Line>& lines, const std::string& file);
    AudioClip Render(const std::string& name) const;

    // A note word as a MIDI number (C-4 is 60); -1 when the word is no note.
    static int NoteNumber(const std::string& word);
    // Seconds of the whole track: its rows at the tempo.
    double lengthSeconds() const;

private:
    struct Instrument {
        SynthOscillator::Wave wave = SynthOscillator::Wave::Square;
        double volume = 0.2;
        double duty = 0.5;
        double attack = 0.005;
        double decay = 0.1;
        double sustain = 0.7;
        double release = 0.05;
        double vibratoDepth = 0.0;
        double vibratoRate = 0.0;
    };
    static constexpr int Hold = -1;
    static constexpr int Release = -2;

    double _tempo = 0.0;
    int _rowsPerBeat = 0;
    std::map<std::string, Instrument> _instruments;
    std::vector<Instrument> _channels;
    // Rows of the whole track in play order; each row one event per channel.
    std::vector<std::vector<int>> _rows;

    void RenderChannel(size_t channel, std::vector<float>& mix) const;
};

} // namespace engine
