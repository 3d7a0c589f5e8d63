// The game binary as a user runs it: headless frames and the JSON report.
#include "fixtures/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// The game on the shipped data with a save folder of the test's own, both output streams read.
GameOutput RunCli(const std::string& args) {
    std::string dir =
        std::filesystem::temp_directory_path() /
        ("deepshot-cli-" + std::to_string(::getpid()) + "-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    return RunGame("--save-dir " + dir + " " + args + " 2>&1");
}

} // namespace

TEST(CommandLine, HeadlessRunReportsTheGameSceneActivatedAfterTheSplash) {
    GameOutput r = RunCli("--headless --frames 300 --report --seed 7");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(report["frames"], 300);
    EXPECT_EQ(report["scene"], "Game");
    double at = report["sceneActivatedAt"].get<double>();
    EXPECT_GE(at, 4.1);
    EXPECT_LE(at, 4.2);
    // Nobody touched anything: no device was seen.
    EXPECT_EQ(report["input"], nlohmann::json::parse(R"({"keyboard": false, "mouse": false,
                                                          "touch": false, "gamepads": []})"));
}

TEST(CommandLine, HeadlessFramesAdvanceExactlyOneOverFps) {
    // At 30 fps the splash's 4.1 s are reached on frame 124 (4.1333 s), switched on the next.
    GameOutput r = RunCli("--headless --frames 200 --fps 30 --report");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_NEAR(report["sceneActivatedAt"].get<double>(), 125.0 / 30.0, 1e-9);
}

TEST(CommandLine, HeadlessRunWritesTheSaveFileAndReportsIt) {
    GameOutput r = RunCli("--headless --frames 300 --report");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    ASSERT_TRUE(report.contains("save"));
    EXPECT_FALSE(report["save"]["hacked"].get<bool>());
    std::string path = report["save"]["path"];
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    // Pretty-printed, in declaration order, the digest last.
    EXPECT_EQ(file.rfind("{\n    \"Version\": ", 0), 0u);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(file, m,
                                  std::regex(R"re("HashOfContents": "([0-9a-f]{64})"\n\}\s*$)re")));
}

TEST(CommandLine, BadCommandLinesFailWithAPlainMessageNamingTheOption) {
    struct Case {
        const char* args;
        const char* message; // a part of what is printed
    };
    // Each would be a short headless run if it were wrongly accepted.
    const Case cases[] = {
        {"--headless --frames -3", "--frames"},
        {"--headless --frames 0", "--frames: expected a whole number of at least 1"},
        {"--headless --frames 1 --fps 0", "--fps: expected a number from 1 to 1000"},
        {"--headless --frames 1 --fps 5000", "--fps: expected a number from 1 to 1000"},
        {"--headless --frames 1 --runs 0", "--runs: expected a whole number of at least 1"},
        {"--headless --frames 1 --seed -1",
         "--seed: expected a whole number from 0 to 18446744073709551615"},
        {"--headless --frames 1 --seed 18446744073709551616", "--seed: expected a whole number"},
        {"--headless --frames 1 --seed 99999999999999999999999", "--seed: expected a whole number"},
        {"--headless --frames 1 --seed 12abc", "--seed: expected a whole number"},
        {"--headless --frames 10 --screenshot shot.png", "--screenshot needs --at-frame"},
        {"--headless --frames 10 --at-frame 5", "--at-frame needs --screenshot"},
        {"--headless --frames 10 --screenshot shot.png --at-frame 11",
         "--at-frame 11 is after the last frame (10)"},
        {"--headless --screenshot shot.png --at-frame 601",
         "--at-frame 601 is after the last frame (600)"},
        {"--headless --frames 10 --screenshot shot.png --at-frame 0",
         "--at-frame: expected a whole number of at least 1"},
        {"--headless --frames 1 --window 540", "--window: expected WxH"},
        {"--headless --frames 1 --platform windows", "--platform"},
        {"--headless --frames 1 --build release", "--build"},
        {"--headless --frames 1 --ads always", "--ads"},
    };
    for (const Case& c : cases) {
        GameOutput r = RunCli(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        // Plain bounds: no number of the whole type's range (1.79769e+308 written out).
        EXPECT_LT(r.out.size(), 400u) << c.args << "\n" << r.out;
    }
}

TEST(CommandLine, PlatformAndAdsOptionsChooseTheRunEnvironmentAndTheProvidersBehaviour) {
    struct Case {
        const char* args;
        size_t requests;     // banner, interstitial and rewarded video once the age is known
        const char* outcome; // of every request, two seconds after it was made
    };
    const Case cases[] = {
        {"", 0, ""},
        {"--platform desktop", 0, ""},
        {"--platform android", 3, "loaded"},
        {"--platform ios --ads nofill", 3, "failed"},
    };
    // The first start asks for the date of birth (no ad is requested before the answer); the
    // later ones, on the same save folder, take the stored answer.
    const std::string form = "UI/Privacy/Portrait/Card/";
    std::string answer = " --click " + form + "Month@270 --click 'UI/Dropdown List/Item 5@280'" +
                         " --click " + form + "Day@290 --type 15@295 --click " + form +
                         "Year@300 --type 1990@305 --click " + form + "Submit@320 ";
    for (const Case& c : cases) {
        GameOutput r = RunCli(std::string("--headless --frames 450 --report ") + answer + c.args);
        answer.clear();
        ASSERT_EQ(r.exitCode, 0) << c.args << "\n" << r.out;
        auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
        const auto& requests = report["ads"]["requests"];
        EXPECT_EQ(requests.size(), c.requests) << c.args;
        for (const auto& request : requests) {
            EXPECT_EQ(request["outcome"], c.outcome) << c.args;
        }
    }
}

TEST(CommandLine, LargestSeedIsAccepted) {
    GameOutput r = RunCli("--headless --frames 1 --seed 18446744073709551615 --report");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(CommandLine, ClickAndTypeNeedWhatAndAFrameFromOne) {
    for (const char* bad : {"--click UI", "--click UI@0", "--click UI@x", "--click @5",
                            "--type 1990", "--type 15@0", "--type @5"}) {
        GameOutput r = RunCli(std::string("--headless --frames 5 ") + bad);
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.out;
        const std::string option = std::string(bad).substr(0, std::string(bad).find(' '));
        EXPECT_NE(r.out.find(option + ":"), std::string::npos) << bad << "\n" << r.out;
    }
}

TEST(CommandLine, ClickOnAMissingObjectIsReportedAndFailsTheRun) {
    GameOutput r =
        RunCli("--headless --frames 300 --click UI/NoSuchButton@290 --click Nowhere@291");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("'UI/NoSuchButton' (frame 290)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'Nowhere' (frame 291)"), std::string::npos) << r.out;
}

TEST(CommandLine, DataIsFoundBesideTheProgramOrHereAndOtherwiseTheProgramSaysWhereItLooked) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("deepshot-data-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    auto run = [&dir](const fs::path& binary, const fs::path& from) {
        const std::string cmd = "cd " + from.string() + " && " + binary.string() +
                                " --headless --frames 2 --save-dir " + (dir / "save").string() +
                                " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        return FinishGame(pipe);
    };
    // The build folder links data/ beside the program: any working folder will do.
    EXPECT_EQ(run(DEEPSHOT_BINARY, dir).exitCode, 0);

    // A program with no data beside it, started where there is none either.
    fs::copy_file(DEEPSHOT_BINARY, dir / "deepshot");
    fs::permissions(dir / "deepshot", fs::perms::owner_exec, fs::perm_options::add);
    const GameOutput lost = run(dir / "deepshot", dir / "save");
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_NE(lost.out.find("cannot find the game's data folder (looked in " +
                            (dir / "data").string() + ", " + (dir / "save" / "data").string() +
                            "); pass it with --data DIR"),
              std::string::npos)
        << lost.out;
    // The working folder's data/ serves when there is none beside the program.
    fs::create_directory_symlink(DEEPSHOT_SOURCE_DIR "/data", dir / "save" / "data");
    EXPECT_EQ(run(dir / "deepshot", dir / "save").exitCode, 0);
    fs::remove_all(dir);
}
