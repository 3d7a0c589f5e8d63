// The game binary as a user runs it: headless frames and the JSON report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct Result {
    int exitCode;
    std::string out;
};

Result RunGame(const std::string& args) {
    std::string dir =
        std::filesystem::temp_directory_path() /
        ("deepshot-cli-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string cmd = std::string(DEEPSHOT_BINARY) + " --data " DEEPSHOT_SOURCE_DIR "/data" +
                      " --save-dir " + dir + " " + args + " 2>&1";
    Result r{0, ""};
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) {
        r.out.append(buf.data(), n);
    }
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST(CommandLine, HeadlessRunReportsTheGameSceneActivatedAfterTheSplash) {
    Result r = RunGame("--headless --frames 300 --report --seed 7");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(report["frames"], 300);
    EXPECT_EQ(report["scene"], "Game");
    double at = report["sceneActivatedAt"].get<double>();
    EXPECT_GE(at, 4.1);
    EXPECT_LE(at, 4.2);
}

TEST(CommandLine, HeadlessFramesAdvanceExactlyOneOverFps) {
    // At 30 fps the splash's 4.1 s are reached on frame 124 (4.1333 s), switched on the next.
    Result r = RunGame("--headless --frames 200 --fps 30 --report");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_NEAR(report["sceneActivatedAt"].get<double>(), 125.0 / 30.0, 1e-9);
}

TEST(CommandLine, HeadlessRunWritesTheSaveFileAndReportsIt) {
    Result r = RunGame("--headless --frames 300 --report");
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

TEST(CommandLine, BadArgumentsFailWithAMessage) {
    Result r = RunGame("--frames -3");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.out.empty());
}

TEST(CommandLine, ClickNeedsAPathAndAFrameFromOne) {
    for (const char* bad : {"--click UI", "--click UI@0", "--click UI@x", "--click @5"}) {
        Result r = RunGame(std::string("--headless --frames 5 ") + bad);
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.out;
        EXPECT_NE(r.out.find("--click"), std::string::npos) << bad;
    }
}

TEST(CommandLine, ClickOnAMissingObjectIsReportedAndFailsTheRun) {
    Result r = RunGame("--headless --frames 300 --click UI/NoSuchButton@290 --click Nowhere@291");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("'UI/NoSuchButton' (frame 290)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'Nowhere' (frame 291)"), std::string::npos) << r.out;
}
