// The program's command line: what a run does, how long, and where it reads and writes. Every
// value is checked here, with a plain message naming the option, before anything starts.
#pragma once

#include "engine/platform/Application.h"
#include "game/bot/ClickScript.h"
#include "game/core/GameController.h"

#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    // Frame limit of a --runs play without --frames.
    static constexpr int64_t RunsFrameLimit = 432000;
    static constexpr int64_t HeadlessFrameLimit = 600;
    static constexpr double MinFps = 1.0;
    static constexpr double MaxFps = 1000.0;

    bool headless = false;
    std::optional<int64_t> frames; // stop after this many frames (at least 1)
    double fps = 60.0;             // headless: each frame advances exactly 1 / fps seconds
    std::optional<uint64_t> seed;  // the global generator's seed; from the clock if absent
    std::string saveDir;           // persistent data folder; SDL's pref path if empty
    std::string dataDir = "data";
    bool report = false;
    bool offline = false;   // the network counts as unreachable
    std::string screenshot; // PNG written after frame atFrame
    int64_t atFrame = -1;   // counted from 1; -1 when no screenshot is asked for
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;    // --window: else a window takes the remembered size
    bool dataGiven = false;      // --data: else data/ is looked for beside the program and here
    ClickScript clicks;          // --click PATH@FRAME and --type TEXT@FRAME, any number
    bool bot = false;            // the autoplay bot plays
    std::optional<int> runs;     // stop once this many runs have ended (at least 1)
    bool drawEveryFrame = false; // headless: draw every frame, so drawing can be measured
    // "software", or "accelerated" (a window that cannot have one does not open); unset: a
    // window's accelerated renderer when one opens, else software. Headless draws in software.
    std::string renderer;
    std::string audioOut; // WAV file the mix is rendered into instead of a sound device
    // The run environment: "editor" (desktop test run), "android", "ios" or "desktop"; empty:
    // "desktop" in a window (the standalone game), "editor" headless.
    std::string platform;
    // The build type: "publish", "qa" or "debug".
    std::string build = "publish";
    // How the simulated ads provider of the phone environments behaves: "fill" (every ad loads),
    // "nofill" (every load fails), "slow" (loads take 5 s) or "fail" (showing fails).
    std::string ads = "fill";

    // Parses argv; on --help or an error prints to the console and returns the exit code to use.
    std::optional<int> Parse(int argc, char** argv);
    // The checked --platform and --build values.
    engine::RuntimePlatform Platform() const;
    GameController::BuildType Build() const;
    // The frame the run stops after, or -1 for none (a window runs until closed).
    int64_t FrameLimit() const;
};
