// A sound effect made by the synthesiser from a text definition, in the manner of the classic
// pixel-art effect generators: one oscillator, an attack/sustain/decay envelope, a pitch slide,
// vibrato, arpeggio steps and noise. The definition (data/audio/<Name>.txt):
//
//   effect                      first word of the file
//   wave square                 square | saw | triangle | sine | noise
//   frequency 880               start pitch, Hz
//   slide -3                    pitch slide, octaves per second (negative falls)
//   arpeggio 0.08 0 4 7 12      step seconds, then the semitone offsets played in turn
//   vibrato 0.3 6               depth in semitones, rate in Hz
//   duty 0.5 0                  square pulse width, and its change per second
//   attack 0.01                 envelope, seconds: rise, hold at full level, fall to silence
//   sustain 0.1
//   decay 0.2
//   punch 0.5                   extra level at the hold's start, fading over the hold
//   noise 0.3                   share of white noise mixed into the tone (0 to 1)
//   lowpass 4000                cutoff of a one-pole low-pass, Hz
//   repeat 2 0.12 5             plays count times, interval seconds apart, each shifted up
//   volume 0.8                  peak level (0 to 1)
//
// Only wave, frequency and a non-zero length are needed; the rest default to off.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthOscillator.h"
#include "engine/audio/SynthText.h"

#include <string>
#include <vector>

namespace engine {

class SynthEffect {
public:
    static constexpr int SampleRate = 44100;
    static constexpr double MaxSeconds = 10.0;

    // Reads a definition; throws DataError naming file and the key.
    static SynthEffect Parse(const std::vector<SynthText::Line>& lines, const std::string& file);
    // The effect's samples, mono at SampleRate, ending in silence.
    AudioClip Render(const std::string& name) const;

private:
    SynthOscillator::Wave _wave = SynthOscillator::Wave::Square;
    double _frequency = 0.0;
    double _slide = 0.0;
    double _arpeggioStep = 0.0;
    std::vector<double> _arpeggio;
    double _vibratoDepth = 0.0;
    double _vibratoRate = 0.0;
    double _duty = 0.5;
    double _dutySweep = 0.0;
    double _attack = 0.0;
    double _sustain = 0.0;
    double _decay = 0.0;
    double _punch = 0.0;
    double _noise = 0.0;
    double _lowpass = 0.0;
    int _repeatCount = 1;
    double _repeatInterval = 0.0;
    double _repeatShift = 0.0;
    double _volume = 0.5;

    // One play of the effect shifted by semitones, added into out from sample start.
    void RenderOnce(std::vector<float>& out, size_t start, double semitones) const;
};

} // namespace engine
