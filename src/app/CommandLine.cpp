// Command-line parsing with CLI11.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <regex>

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Deepshot - fall, steer, shoot down."};
    app.add_flag("--headless", headless, "run without a window or sound device");
    app.add_option("--frames", frames, "stop after N frames")->check(CLI::PositiveNumber);
    app.add_option("--fps", fps, "frames per second (headless: exact 1/F steps)")
        ->check(CLI::Range(1.0, 1000.0));
    app.add_option("--seed", seed, "seed of the random generator");
    app.add_option("--save-dir", saveDir, "persistent data folder");
    app.add_option("--data", dataDir, "data folder")->check(CLI::ExistingDirectory);
    app.add_flag("--report", report, "print a JSON summary on stdout at exit");
    app.add_flag("--offline", offline, "act as if no network were reachable");
    app.add_option("--screenshot", screenshot, "save a PNG of the screen");
    app.add_option("--at-frame", atFrame, "frame at which --screenshot is taken");
    std::string window;
    app.add_option("--window", window, "window or off-screen size, WxH");
    std::vector<std::string> clickTexts;
    app.add_option("--click", clickTexts,
                   "tap the centre of the object at PATH in frame FRAME (PATH@FRAME; repeatable)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--bot", bot, "let the autoplay bot play");
    app.add_option("--runs", runs, "stop once N runs have ended")->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!window.empty()) {
        std::smatch m;
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::fprintf(stderr, "--window: expected WxH, for example 540x960\n");
            return 2;
        }
        windowWidth = std::stoi(m[1]);
        windowHeight = std::stoi(m[2]);
    }
    for (const std::string& text : clickTexts) {
        ClickScript::Click click;
        std::string error;
        if (!ClickScript::Parse(text, click, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        clicks.Add(std::move(click));
    }
    if (!screenshot.empty() && atFrame < 0) {
        std::fprintf(stderr, "--screenshot needs --at-frame N\n");
        return 2;
    }
    return std::nullopt;
}
