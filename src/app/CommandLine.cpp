// Command-line parsing with CLI11, and the checks of values and of options that go together.
// Ranges are checked here rather than by CLI11's validators, whose messages print the bounds of
// the whole type (a 300-digit number for a double).
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <regex>

namespace {

// A seed is a whole number from 0 to 2^64 - 1, written in decimal; no sign, no wrap-around.
bool ParseSeed(const std::string& text, uint64_t& out) {
    // Digits only: empty text, signs, spaces and a 0x prefix are turned away here, so the
    // conversion below can fail only on size.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const char* end = text.data() + text.size();
    // Too large a number is reported as an error instead of wrapping: 18446744073709551615 passes,
    // 18446744073709551616 does not.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Prints and returns in one step so that a check can end Parse with a single statement; 2 is the
// exit code of every check made after CLI11 is done.
int Fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    return 2;
}

} // namespace

// CLI11 writes straight into the fields through the references given here, and the checks after it
// stop at the first failure. A returned exit code can therefore leave the fields half filled, and
// the caller must end the run with it.
std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Deepshot - fall, steer, shoot down."};
    app.add_flag("--headless", headless, "run without a window or sound device");
    app.add_option("--frames", frames, "stop after N frames (N >= 1)");
    app.add_option("--fps", fps, "frames per second, 1 to 1000 (headless: exact 1/F steps)");
    // Taken as text so that ParseSeed, not CLI11's number conversion, decides what counts as a
    // seed.
    std::string seedText;
    app.add_option("--seed", seedText, "seed of the random generator, 0 to 18446744073709551615");
    app.add_option("--save-dir", saveDir, "persistent data folder");
    app.add_option("--data", dataDir, "data folder")->check(CLI::ExistingDirectory);
    app.add_flag("--report", report, "print a JSON summary on stdout at exit");
    app.add_flag("--offline", offline, "act as if no network were reachable");
    app.add_option("--screenshot", screenshot, "save a PNG of the screen (needs --at-frame)");
    app.add_option("--at-frame", atFrame, "frame (from 1) after which --screenshot is taken");
    std::string window;
    app.add_option("--window", window, "window or off-screen size, WxH");
    std::vector<std::string> clickTexts;
    // One value for each --click, with repeats gathered: otherwise the vector would let a single
    // --click swallow the arguments after it.
    app.add_option("--click", clickTexts,
                   "tap the centre of the object at PATH in frame FRAME (PATH@FRAME; repeatable)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    std::vector<std::string> typeTexts;
    app.add_option("--type", typeTexts,
                   "type TEXT into the focused text field in frame FRAME (TEXT@FRAME; repeatable)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--bot", bot, "let the autoplay bot play");
    app.add_option("--runs", runs, "stop once N runs have ended (N >= 1)");
    app.add_flag("--draw-every-frame", drawEveryFrame, "headless: draw every frame");
    app.add_option("--renderer", renderer, "software or accelerated drawing")
        ->check(CLI::IsMember({"software", "accelerated"}));
    app.add_option("--audio-out", audioOut,
                   "render the sound into this WAV file, in step with the frames, instead of "
                   "playing it on a device");
    app.add_option("--platform", platform, "run environment: editor, android, ios or desktop")
        ->check(CLI::IsMember({"editor", "android", "ios", "desktop"}));
    app.add_option("--build", build, "build type: publish, qa or debug")
        ->check(CLI::IsMember({"publish", "qa", "debug"}));
    app.add_option("--ads", ads, "the simulated ads provider: fill, nofill, slow or fail")
        ->check(CLI::IsMember({"fill", "nofill", "slow", "fail"}));
    try {
        // --help arrives as an exception too; exit prints the help or the error and gives the
        // matching code, 0 for help.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (frames && *frames < 1) {
        return Fail("--frames: expected a whole number of at least 1");
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // The frame loop divides by this value.
    if (!(fps >= MinFps && fps <= MaxFps)) {
        return Fail("--fps: expected a number from 1 to 1000");
    }
    if (runs && *runs < 1) {
        return Fail("--runs: expected a whole number of at least 1");
    }
    // Asks whether the option was given, not whether its text is empty, so an empty value is an
    // error rather than a silent clock seed.
    if (app.count("--seed") > 0) {
        uint64_t value = 0;
        if (!ParseSeed(seedText, value)) {
            return Fail("--seed: expected a whole number from 0 to 18446744073709551615");
        }
        seed = value;
    }
    // The default of dataDir is an ordinary path, so the value alone cannot tell whether the user
    // chose it.
    dataGiven = app.count("--data") > 0;
    if (!window.empty()) {
        std::smatch m;
        // The whole text must match, and five digits at most keep both numbers within what stoi
        // can hold: 540x960 gives 540 and 960, while 540x960px is refused.
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            return Fail("--window: expected WxH, for example 540x960");
        }
        windowWidth = std::stoi(m[1]);
        windowHeight = std::stoi(m[2]);
        windowGiven = true;
    }
    // Clicks are all added before typings, each kind in command-line order; how the two kinds were
    // mixed on the command line is not kept.
    for (const std::string& text : clickTexts) {
        ClickScript::Click click;
        std::string error;
        if (!ClickScript::Parse(text, click, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        clicks.Add(std::move(click));
    }
    for (const std::string& text : typeTexts) {
        ClickScript::Typing typing;
        std::string error;
        if (!ClickScript::ParseTyping(text, typing, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        clicks.Add(std::move(typing));
    }
    // Only an explicit request conflicts; an unset renderer is fine headless.
    if (headless && renderer == "accelerated") {
        std::fprintf(stderr, "--renderer accelerated needs a window; headless runs draw in "
                             "software\n");
        return 2;
    }
    const bool atFrameGiven = app.count("--at-frame") > 0;
    if (!screenshot.empty() && !atFrameGiven) {
        return Fail("--screenshot needs --at-frame N");
    }
    if (atFrameGiven && screenshot.empty()) {
        return Fail("--at-frame needs --screenshot FILE");
    }
    if (atFrameGiven && atFrame < 1) {
        return Fail("--at-frame: expected a whole number of at least 1");
    }
    // Checked last because FrameLimit depends on --frames, --runs and --headless. A plain headless
    // run ends after 600 frames, so --at-frame 600 is accepted and 601 refused; a negative limit
    // means there is no last frame to compare with.
    if (const int64_t limit = FrameLimit(); atFrameGiven && limit >= 0 && atFrame > limit) {
        std::fprintf(stderr, "--at-frame %lld is after the last frame (%lld)\n",
                     static_cast<long long>(atFrame), static_cast<long long>(limit));
        return 2;
    }
    return std::nullopt;
}

// An explicit --frames wins over the built-in limits, and --runs brings its own limit even in a
// window. With --runs the run may end sooner; at 60 frames per second 432000 frames are two hours
// of play.
int64_t CommandLine::FrameLimit() const {
    if (frames) {
        return *frames;
    }
    return runs ? RunsFrameLimit : headless ? HeadlessFrameLimit : -1;
}

engine::RuntimePlatform CommandLine::Platform() const {
    using engine::RuntimePlatform;
    if (platform.empty()) {
        return headless ? RuntimePlatform::WindowsEditor : RuntimePlatform::Desktop;
    }
    // Parse let only four names through, so the last branch stands for "editor" alone.
    return platform == "android"   ? RuntimePlatform::Android
           : platform == "ios"     ? RuntimePlatform::IPhonePlayer
           : platform == "desktop" ? RuntimePlatform::Desktop
                                   : RuntimePlatform::WindowsEditor;
}

GameController::BuildType CommandLine::Build() const {
    using BuildType = GameController::BuildType;
    // Likewise the last branch is "publish", the default.
    return build == "debug" ? BuildType::DebugBuild
           : build == "qa"  ? BuildType::QABuild
                            : BuildType::PublishBuild;
}
