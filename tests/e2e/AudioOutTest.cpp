// The game's real mix heard through --audio-out: three bot plays of one seed, with the saved
// volumes at their defaults, with the effects at 0 and with the music at 0. The game is the
// same in all three (volumes change no behaviour), so the mixes must add up: the full one is the
// music alone plus the effects alone, and each of those is well above silence.
#include "fixtures/GameProcess.h"
#include "game/save/SaveGameController.h"
#include "game/save/SaveGameData.h"
#include "game/save/SaveGameFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* BotArgs = "--headless --bot --frames 1500 --seed 3 --report";
constexpr int Rate = 44100;
constexpr int Channels = 2;

struct Play {
    std::filesystem::path saveDir;
    std::filesystem::path wav;
    FILE* pipe = nullptr;
};

// A save record written by the game's own save writer, with the volumes given.
void WriteSave(const std::filesystem::path& dir, float music, float effects) {
    std::filesystem::create_directories(dir);
    SaveGameData data;
    data.BackgroundMusicVolume = music;
    data.SoundEffectsVolume = effects;
    SaveGameFile file;
    std::ofstream(dir / SaveGameController::FileName, std::ios::binary) << file.Write(data);
}

Play Start(const std::filesystem::path& root, const std::string& name, float music, float effects) {
    Play p{root / name, root / (name + ".wav")};
    WriteSave(p.saveDir, music, effects);
    p.pipe = StartGame("--save-dir " + p.saveDir.string() + " --audio-out " + p.wav.string() + " " +
                       BotArgs);
    return p;
}

// The samples of a 16-bit stereo WAV file at the mix rate, header checked.
std::vector<int16_t> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 44u) << path;
    if (bytes.size() < 44) {
        return {};
    }
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t dataBytes = 0;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(channels, Channels);
    EXPECT_EQ(rate, static_cast<uint32_t>(Rate));
    EXPECT_EQ(dataBytes, bytes.size() - 44);
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// Root mean square of full scale over the sample frames [from, to).
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from * Channels; i < to * Channels && i < s.size(); ++i) {
        sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    }
    return std::sqrt(sum / static_cast<double>((to - from) * Channels));
}

} // namespace

TEST(AudioOut, TheMixIsMusicPlusEffectsAndEachVolumeSilencesOnlyItsOwn) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("deepshot-audio-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    Play full = Start(root, "full", 0.75f, 0.75f);
    Play musicOnly = Start(root, "music", 0.75f, 0.0f);
    Play effectsOnly = Start(root, "effects", 0.0f, 0.75f);
    const nlohmann::json fullReport = ReportOf(FinishGame(full.pipe));
    const nlohmann::json musicReport = ReportOf(FinishGame(musicOnly.pipe));
    const nlohmann::json effectsReport = ReportOf(FinishGame(effectsOnly.pipe));
    const std::vector<int16_t> a = ReadWav(full.wav);
    const std::vector<int16_t> m = ReadWav(musicOnly.wav);
    const std::vector<int16_t> e = ReadWav(effectsOnly.wav);
    std::filesystem::remove_all(root);

    // The same play in all three, and the file follows the frame clock to the sample.
    ASSERT_EQ(fullReport["runs"], musicReport["runs"]);
    ASSERT_EQ(fullReport["runs"], effectsReport["runs"]);
    ASSERT_EQ(fullReport["audio"], effectsReport["audio"]);
    EXPECT_GT(fullReport["audio"]["effects"]["GameCoin"].get<int>(), 0);
    EXPECT_GT(fullReport["audio"]["effects"]["ButtonClick"].get<int>(), 0);
    EXPECT_GT(fullReport["audio"]["musicStarted"].size(), 0u);
    const size_t frames = 1500 * Rate / 60;
    ASSERT_EQ(a.size(), frames * Channels);
    ASSERT_EQ(m.size(), a.size());
    ASSERT_EQ(e.size(), a.size());

    // From the game scene on (after the 4.1 s splash) to the end: music and play.
    const size_t from = 5 * Rate;
    EXPECT_GT(Rms(a, from, frames), 0.03);
    EXPECT_GT(Rms(m, from, frames), 0.02);
    EXPECT_GT(Rms(e, from, frames), 0.005);
    // The splash is silent: the audio controller comes with the game scene.
    EXPECT_LT(Rms(a, 0, 4 * Rate), 1e-4);

    // The mix is linear, so the full play is the sum of the two others, sample by sample (to
    // the rounding of each file); effects left in the music-only file would break the sum.
    size_t off = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(static_cast<int>(a[i]) - (static_cast<int>(m[i]) + e[i])) > 3) {
            ++off;
        }
    }
    EXPECT_LT(static_cast<double>(off) / static_cast<double>(a.size()), 0.001) << off;
}
