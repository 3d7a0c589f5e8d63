// The program's command line: what a run does, how long, and where it reads and writes.
#pragma once

#include "game/bot/ClickScript.h"

#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    std::optional<int64_t> frames; // stop after this many frames (headless default: 600, or
                                   // 216000 with --runs)
    double fps = 60.0;             // headless: each frame advances exactly 1 / fps seconds
    std::optional<uint64_t> seed;  // the global generator's seed; from the clock if absent
    std::string saveDir;           // persistent data folder; SDL's pref path if empty
    std::string dataDir = "data";
    bool report = false;
    bool offline = false;   // the network counts as unreachable
    std::string screenshot; // PNG written at frame atFrame
    int64_t atFrame = -1;
    int windowWidth = 540;
    int windowHeight = 960;
    ClickScript clicks;      // --click PATH@FRAME, any number
    bool bot = false;        // the autoplay bot plays
    std::optional<int> runs; // stop once this many runs have ended

    // Parses argv; on --help or an error prints to the console and returns the exit code to use.
    std::optional<int> Parse(int argc, char** argv);
};
