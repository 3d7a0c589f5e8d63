// The game in a real window on an X server of the test's own: each --renderer choice opens the
// renderer it promises, names it on stderr and in the report, and without OpenGL the default
// falls back to software with a warning while an explicit accelerated stops.
#include "fixtures/GameProcess.h"
#include "fixtures/XvfbServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

struct WindowRun {
    GameOutput output; // standard output: the report
    std::string log;   // standard error
};

// A short windowed run on the server, with a save folder of its own.
WindowRun RunInWindow(const XvfbServer& server, const std::string& name, const std::string& args) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("deepshot-window-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path log = dir / "stderr.txt";
    // The X, sound and OpenGL libraries keep memory to the end, some of it in a driver unloaded
    // before the leak check, so it cannot be told apart: leaks are left to the headless tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string cmd = "DISPLAY=" + server.display() +
                            " ASAN_OPTIONS=" + (asan != nullptr ? std::string(asan) + ":" : "") +
                            "detect_leaks=0 timeout 60 " + DEEPSHOT_BINARY + " --data " +
                            DEEPSHOT_SOURCE_DIR "/data --save-dir " + dir.string() +
                            " --window 540x960 --frames 30 " + args + " 2>" + log.string();
    WindowRun run;
    run.output = FinishGame(popen(cmd.c_str(), "r"));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    std::filesystem::remove_all(dir);
    return run;
}

} // namespace

TEST(WindowedRenderer, EachChoiceOpensTheRendererItNames) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (the Makefile installs it)";
    struct Case {
        const char* name;
        const char* args;
        const char* line; // the start of the log line naming the renderer
        const char* renderer;
        bool accelerated;
    };
    // Mesa's OpenGL (the Makefile's package list) is an accelerated renderer under Xvfb too.
    const Case cases[] = {
        {"accelerated", "--renderer accelerated --report", "display: opengl renderer (accelerated",
         "opengl", true},
        {"software", "--renderer software --report", "display: software renderer (not accelerated",
         "software", false},
        {"default", "--report", "display: opengl renderer (accelerated", "opengl", true},
    };
    for (const Case& c : cases) {
        const WindowRun run = RunInWindow(server, c.name, c.args);
        const nlohmann::json report = ReportOf(run.output);
        EXPECT_NE(run.log.find(c.line), std::string::npos) << c.name << ":\n" << run.log;
        EXPECT_EQ(run.log.find("falling back"), std::string::npos) << c.name << ":\n" << run.log;
        EXPECT_EQ(report.value("frames", 0), 30) << c.name;
        EXPECT_EQ(report["renderer"],
                  nlohmann::json({{"name", c.renderer}, {"accelerated", c.accelerated}}))
            << c.name;
        EXPECT_GT(report["drawCalls"].value("sprites", 0.0), 0.0) << c.name;
    }
}

TEST(WindowedRenderer, WithoutOpenGlTheDefaultFallsBackToSoftwareAndAcceleratedStops) {
    XvfbServer server(false);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (the Makefile installs it)";
    const WindowRun fallback = RunInWindow(server, "fallback", "--report");
    const nlohmann::json report = ReportOf(fallback.output);
    EXPECT_NE(fallback.log.find("display: no accelerated renderer (opengl: "), std::string::npos)
        << fallback.log;
    EXPECT_NE(fallback.log.find("); falling back to the software renderer\n"
                                "display: software renderer (not accelerated"),
              std::string::npos)
        << fallback.log;
    EXPECT_EQ(report["renderer"], nlohmann::json({{"name", "software"}, {"accelerated", false}}));

    const WindowRun required = RunInWindow(server, "required", "--renderer accelerated");
    EXPECT_EQ(required.output.exitCode, 1) << required.log;
    EXPECT_NE(required.log.find("cannot open the display: no accelerated renderer: opengl: "),
              std::string::npos)
        << required.log;
    EXPECT_EQ(required.log.find("display: software renderer"), std::string::npos) << required.log;
}
