// The golden determinism check: the game binary played twice by the autoplay bot with one seed
// reports the same runs and screens (only frame times may differ), and their digest is the one
// pinned in tests/fixtures/BotGolden.sha256.
//
// When the game changes on purpose, rewrite the pinned digest with
//   DEEPSHOT_UPDATE_GOLDEN=1 build-asan/tests/deepshot_tests --gtest_filter='BotDeterminism.*'
// and commit the file with the change.
#include "fixtures/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Enough frames for the splash, the menu, the tutorial and the first seconds of play, kept short
// for the sanitizer build; the report holds the run still going as "unfinished".
constexpr const char* BotArgs = "--headless --bot --runs 1 --frames 1500 --seed 11 --report";
constexpr const char* GoldenFile = DEEPSHOT_SOURCE_DIR "/tests/fixtures/BotGolden.sha256";

// SHA-256 in lower-case hex of the runs and the screens, one line each as the report writes them.
std::string Digest(const nlohmann::json& report) {
    const std::string text = report["runs"].dump() + "\n" + report["screens"].dump() + "\n";
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        std::array<char, 3> byte{};
        std::snprintf(byte.data(), byte.size(), "%02x", digest[i]);
        hex += byte.data();
    }
    return hex;
}

// Starts one play in its own save folder; the report comes on the returned pipe.
FILE* StartPlay(const std::filesystem::path& saveDir) {
    std::filesystem::remove_all(saveDir);
    return StartGame("--save-dir " + saveDir.string() + " " + BotArgs);
}

} // namespace

TEST(BotDeterminism, TheSameSeedAndBotInputGiveTheSameRunsAndScreens) {
    // Both plays at once, each with a fresh save folder of its own; the process id keeps suites
    // that run side by side apart.
    const std::filesystem::path tmp =
        std::filesystem::temp_directory_path() / ("deepshot-bot-" + std::to_string(getpid()));
    FILE* one = StartPlay(tmp / "one");
    FILE* two = StartPlay(tmp / "two");
    const nlohmann::json first = ReportOf(FinishGame(one));
    const nlohmann::json second = ReportOf(FinishGame(two));
    std::filesystem::remove_all(tmp);
    ASSERT_TRUE(first.contains("runs") && second.contains("runs"));

    EXPECT_EQ(first["runs"].dump(), second["runs"].dump());
    EXPECT_EQ(first["screens"].dump(), second["screens"].dump());

    // The bot got through the menus into a run, and each entry carries every figure.
    ASSERT_FALSE(first["runs"].empty());
    const nlohmann::json& screens = first["screens"];
    EXPECT_NE(std::find(screens.begin(), screens.end(), "MainMenu"), screens.end());
    EXPECT_NE(std::find(screens.begin(), screens.end(), "Game"), screens.end());
    for (const nlohmann::json& run : first["runs"]) {
        for (const char* key :
             {"level", "depth", "score", "coins", "kills", "hits", "won", "end"}) {
            EXPECT_TRUE(run.contains(key)) << key << " missing in " << run.dump();
        }
    }
    EXPECT_GT(first["runs"][0]["depth"].get<int>(), 0);
    for (const char* key : {"frameMs", "allocationsPerFrame", "saveMs"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }

    const std::string digest = Digest(first);
    if (const char* update = std::getenv("DEEPSHOT_UPDATE_GOLDEN");
        update != nullptr && std::string(update) == "1") {
        std::ofstream(GoldenFile) << digest << "\n";
        std::printf("rewrote %s: %s\n", GoldenFile, digest.c_str());
        return;
    }
    std::ifstream in(GoldenFile);
    std::string pinned;
    in >> pinned;
    EXPECT_EQ(digest, pinned) << "the bot's runs and screens for " << BotArgs << " changed:\n"
                              << first["runs"].dump() << "\n"
                              << first["screens"].dump()
                              << "\nif on purpose: DEEPSHOT_UPDATE_GOLDEN=1 deepshot_tests "
                                 "--gtest_filter='BotDeterminism.*'";
}
