// The synthesised sounds checked by their numbers (nobody can listen here): every definition in
// data/audio is audible, never clips, has a length that fits its use, and music tracks meet
// themselves at the loop without a jump. Bad definitions stop loading naming the file and key.
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SynthMusic.h"
#include "engine/scene/DataError.h"
#include "fixtures/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Loudness {
    double peak = 0.0; // of full scale
    double rms = 0.0;
};

Loudness Measure(const engine::AudioClip& clip) {
    Loudness l;
    double sum = 0.0;
    for (int16_t s : clip.samples) {
        const double v = s / 32768.0;
        l.peak = std::max(l.peak, std::abs(v));
        sum += v * v;
    }
    l.rms = clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
    return l;
}

struct SoundCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// Effects are short and to the point; a fanfare or a death may ring longer.
constexpr SoundCase Effects[] = {
    {"ButtonClick", 0.02, 0.1}, {"MissionComplete", 0.5, 1.5},
    {"MissionClaim", 0.2, 0.6}, {"GameCoin", 0.15, 0.5},
    {"Shoot", 0.08, 0.3},       {"KillEnemy", 0.2, 0.8},
    {"Hurt", 0.15, 0.5},        {"Die", 0.6, 2.0},
    {"DamageEnemy", 0.05, 0.2}, {"ShieldBump", 0.1, 0.4},
    {"Reload", 0.1, 0.3},
};
constexpr SoundCase Music[] = {{"MusicDescent", 8.0, 40.0}, {"MusicDepths", 8.0, 40.0}};

class SynthTest : public EngineFixture {};

} // namespace

TEST_F(SynthTest, EveryEffectIsAudibleFitsItsLengthAndNeverClips) {
    for (const SoundCase& c : Effects) {
        SCOPED_TRACE(c.name);
        auto clip = engine::SoundLibrary::Get(c.name);
        ASSERT_TRUE(clip);
        const Loudness l = Measure(*clip);
        EXPECT_GT(l.peak, 0.2);
        EXPECT_LT(l.peak, 0.99);
        EXPECT_GT(l.rms, 0.02);
        EXPECT_GE(clip->lengthSeconds(), c.minSeconds);
        EXPECT_LE(clip->lengthSeconds(), c.maxSeconds);
        // It starts and ends in silence: no click when a source starts or stops.
        EXPECT_LT(std::abs(clip->samples.front()), 100);
        EXPECT_LT(std::abs(clip->samples.back()), 100);
    }
}

TEST_F(SynthTest, MusicTracksAreWholeBarsThatLoopWithoutAJump) {
    for (const SoundCase& c : Music) {
        SCOPED_TRACE(c.name);
        auto clip = engine::SoundLibrary::Get(c.name);
        ASSERT_TRUE(clip);
        const Loudness l = Measure(*clip);
        EXPECT_GT(l.rms, 0.05);
        EXPECT_LT(l.peak, 0.99);
        EXPECT_GE(clip->lengthSeconds(), c.minSeconds);
        EXPECT_LE(clip->lengthSeconds(), c.maxSeconds);
        // The seam: the end fades to silence and the start rises from it, so the jump from the
        // last sample to the first (the next play, of this track or the other) is inaudible.
        const auto& s = clip->samples;
        EXPECT_LT(std::abs(s.back()), 50);
        EXPECT_LT(std::abs(s.front()), 50);
        EXPECT_LT(std::abs(s.back() - s.front()), 50);
        // Sound all the way through: no second of the track is silent.
        const size_t second = static_cast<size_t>(clip->sampleRate);
        for (size_t at = 0; at + second <= s.size(); at += second) {
            double sum = 0.0;
            for (size_t i = at; i < at + second; ++i) {
                sum += (s[i] / 32768.0) * (s[i] / 32768.0);
            }
            EXPECT_GT(std::sqrt(sum / static_cast<double>(second)), 0.02)
                << "second " << at / second;
        }
    }
}

TEST_F(SynthTest, TrackLengthIsExactlyItsRowsAtTheTempo) {
    // 16 rows of eighth notes at 120 beats a minute: 4 s, to the sample.
    std::string text = "music\ntempo 120\nrows 2\ninstrument a square\nchannels a\npattern P\n";
    for (int i = 0; i < 16; ++i) {
        text += i % 4 == 0 ? "C-4\n" : "...\n";
    }
    text += "order P P\n";
    const engine::AudioClip clip = engine::SoundLibrary::Make("T", text, "T.txt");
    EXPECT_EQ(clip.frames(), 8 * engine::SynthMusic::SampleRate);
}

TEST_F(SynthTest, NotesAreReadAsMidiNumbers) {
    EXPECT_EQ(engine::SynthMusic::NoteNumber("C-4"), 60);
    EXPECT_EQ(engine::SynthMusic::NoteNumber("A-4"), 69);
    EXPECT_EQ(engine::SynthMusic::NoteNumber("C#5"), 73);
    EXPECT_EQ(engine::SynthMusic::NoteNumber("H-4"), -1);
    EXPECT_EQ(engine::SynthMusic::NoteNumber("C4"), -1);
}

TEST_F(SynthTest, BadDefinitionIsADataErrorNamingTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"effect\nwave sqare\nfrequency 440\ndecay 0.1\n", "wave"},
        {"effect\nwave square\nfrequency loud\ndecay 0.1\n", "frequency"},
        {"effect\nwave square\nfrequency 440\ndecay 0.1\nvolume 3\n", "volume"},
        {"effect\nwave square\nfrequency 440\n", "decay"},
        {"effect\nwave square\nfrequency 440\nsustain 8\ndecay 4\n", "decay"},
        {"effect\nwave square\nfrequency 440\ndecay 0.1\nreverb 1\n", "reverb"},
        {"noise\n", "(file)"},
        {"music\ntempo 120\nrows 2\ninstrument a square\nchannels a b\n", "channels"},
        {"music\ntempo 120\nrows 2\ninstrument a square\nchannels a\npattern P\nC-4 E-4\n"
         "order P\n",
         "pattern P row 0"},
        {"music\ntempo 120\nrows 2\ninstrument a square\nchannels a\npattern P\nX-4\norder P\n",
         "pattern P row 0"},
        {"music\ntempo 120\nrows 2\ninstrument a square\nchannels a\npattern P\nC-4\norder Q\n",
         "order"},
        {"music\ntempo 120\nrows 2\ninstrument a square volume 2\n", "instrument a volume"},
        {"music\nrows 2\ninstrument a square\nchannels a\npattern P\nC-4\norder P\n", "tempo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            engine::SoundLibrary::Make("Bad", c.text, "data/audio/Bad.txt");
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file(), "data/audio/Bad.txt");
            EXPECT_EQ(e.key(), c.key) << e.what();
        }
    }
}

TEST_F(SynthTest, MissingDefinitionNamesTheFileItLookedFor) {
    try {
        engine::SoundLibrary::Get("NoSuchSound");
        ADD_FAILURE() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_NE(e.file().find("audio/NoSuchSound.txt"), std::string::npos) << e.what();
    }
}
