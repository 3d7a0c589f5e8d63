// Program entry: reads the command line, sets up the engine, loads the scene "Loading" and runs
// the frame loop (measured time in a window, exact 1/F steps headless) until asked to stop. It
// also owns the run's measurements: frame times, heap allocations per frame and resident memory,
// all in fixed memory however long the play.
#include "app/CommandLine.h"
#include "engine/ads/SimulatedAdsProvider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Histogram.h"
#include "engine/platform/RunReport.h"
#include "engine/platform/Settings.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/RunRecorder.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/save/Preferences.h"
#include "game/save/SaveGameController.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

// Heap allocations made on the main thread while counting is on (headless frames of play);
// other threads (web requests) are not the frame's.
namespace {
thread_local bool t_countAllocations = false;
thread_local uint64_t t_allocations = 0;
} // namespace

// Not inlined: GCC would otherwise pair the operator new it sees at a call site with the free
// inside and warn of a mismatch.
#define DEEPSHOT_ALLOCATOR __attribute__((noinline))

DEEPSHOT_ALLOCATOR void* operator new(std::size_t size) {
    if (t_countAllocations) {
        ++t_allocations;
    }
    if (void* p = std::malloc(size != 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
DEEPSHOT_ALLOCATOR void* operator new[](std::size_t size) {
    return ::operator new(size);
}
DEEPSHOT_ALLOCATOR void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (t_countAllocations) {
        ++t_allocations;
    }
    return std::malloc(size != 0 ? size : 1);
}
DEEPSHOT_ALLOCATOR void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
DEEPSHOT_ALLOCATOR void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
DEEPSHOT_ALLOCATOR void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
DEEPSHOT_ALLOCATOR void operator delete(void* p) noexcept {
    std::free(p);
}
DEEPSHOT_ALLOCATOR void operator delete[](void* p) noexcept {
    std::free(p);
}
DEEPSHOT_ALLOCATOR void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
DEEPSHOT_ALLOCATOR void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Frames of play: their simulation time (the frame without its drawing) and allocations.
struct PlayFrameStats {
    engine::Histogram frameMs;
    engine::Histogram allocations;
};

// Null when no frame was counted, as an empty sample has no percentile.
nlohmann::ordered_json Percentile(const engine::Histogram& values, double fraction) {
    if (values.count() == 0) {
        return nullptr;
    }
    return values.Percentile(fraction);
}

// The process's resident memory in kB (VmRSS), or null where /proc is not there.
nlohmann::ordered_json ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return nullptr;
}

// Drawn frames: how long drawing took and its draw calls by kind.
struct DrawFrameStats {
    engine::Histogram drawMs;
    engine::Histogram sprites;
    engine::Histogram fills;
    engine::Histogram labels;

    void Add(double ms, const engine::DrawCounts& counts) {
        drawMs.Add(ms);
        sprites.Add(counts.sprites);
        fills.Add(counts.fills);
        labels.Add(counts.labels);
    }
};

// The physics world during frames of play, enabled bodies only.
struct PhysicsStats {
    engine::Histogram staticSolids;
    engine::Histogram staticSensors;
    engine::Histogram dynamicBodies;
    engine::Histogram kinematicBodies;

    void Add(const engine::PhysicsCounts& counts) {
        staticSolids.Add(counts.staticSolids);
        staticSensors.Add(counts.staticSensors);
        dynamicBodies.Add(counts.dynamicBodies);
        kinematicBodies.Add(counts.kinematicBodies);
    }
};

bool PlayingGame() {
    const WorldController* world = WorldController::Instance();
    return world != nullptr && world->PlayingGame();
}

std::string PersistentFolder(const CommandLine& cl) {
    if (!cl.saveDir.empty()) {
        return cl.saveDir;
    }
    char* pref = SDL_GetPrefPath("Kestrun", "Deepshot");
    std::string path = pref != nullptr ? pref : ".";
    SDL_free(pref);
    return path;
}

// A scene that cannot be built leaves nothing to play. The message is already on standard error;
// a window shows it too, since a player may have no console.
void ShowLoadFailure(bool headless, const std::string& message) {
    if (!headless) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Deepshot", message.c_str(), nullptr);
    }
}

// The portrait picture's shapes, from a tall phone (9:19.5) to a tablet (3:4); a window of any
// other shape shows it between bars.
constexpr float TallestAspect = 9.0f / 19.5f;
constexpr float WidestAspect = 3.0f / 4.0f;
// The pixel art the window's icon is made from.
constexpr const char* IconSprite = "PlayerIdle0";

// data/ beside the program, then in the working folder; empty (with what was tried in *tried)
// when neither holds the tables.
std::string FindDataFolder(std::string* tried) {
    std::vector<std::string> candidates;
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(std::string(base) + "data");
        SDL_free(base);
    }
    candidates.emplace_back("data");
    for (const std::string& folder : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder + "/tables/levels.json", ec)) {
            return folder;
        }
        *tried += (tried->empty() ? "" : ", ") +
                  std::filesystem::absolute(folder, ec).lexically_normal().string();
    }
    return {};
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    if (auto exitCode = cl.Parse(argc, argv)) {
        return *exitCode;
    }
    std::error_code ec;
    std::string saveDir = PersistentFolder(cl);
    std::filesystem::create_directories(saveDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create the save folder %s: %s\n", saveDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    engine::Application::SetPersistentDataPath(saveDir);
    if (!cl.dataGiven) {
        std::string tried;
        cl.dataDir = FindDataFolder(&tried);
        if (cl.dataDir.empty()) {
            std::fprintf(stderr,
                         "cannot find the game's data folder (looked in %s); pass it with "
                         "--data DIR\n",
                         tried.c_str());
            return 1;
        }
    }
    engine::Application::SetDataPath(cl.dataDir);
    engine::Application::SetOpenURLsForReal(!cl.headless);
    engine::Device::SetForcedOffline(cl.offline);
    engine::Application::SetPlatform(cl.Platform());
    GameController::SetLaunchBuild(cl.Build());
    // Only the phones have an ads provider: the simulated one, told how to behave by --ads.
    if (cl.Platform() == engine::RuntimePlatform::Android ||
        cl.Platform() == engine::RuntimePlatform::IPhonePlayer) {
        engine::AdsProvider::Install(std::make_unique<engine::SimulatedAdsProvider>(
            engine::EnumFromName<engine::SimulatedAdsProvider::Behaviour>(cl.ads).value_or(
                engine::SimulatedAdsProvider::Behaviour::Fill)));
    }
    engine::Random::InitState(cl.seed.value_or(ClockSeed()));

    // Data errors stop the program here, with one message, before anything is shown.
    if (auto tables = AssetController::Preload(cl.dataDir); !tables.tables) {
        std::fprintf(stderr, "%s\n", tables.error.c_str());
        return 1;
    }
    // Errors and unhandled exceptions reach the console too; the game's log file is separate.
    engine::Application::AddLogListener(
        [](const std::string& message, const std::string& where, engine::LogType type) {
            if (type == engine::LogType::Error || type == engine::LogType::Exception) {
                std::fprintf(stderr, "%s (%s)\n", message.c_str(), where.c_str());
            }
        });
    // Settings are identifiers and addresses the game can play without: it goes on, but says so.
    for (const std::string& problem : engine::Settings::problems()) {
        std::fprintf(stderr, "%s (playing without these settings)\n", problem.c_str());
    }

    // Comfort settings and the window's remembered size and fullscreen, beside the save.
    std::string preferenceProblems;
    Preferences::Load(saveDir, &preferenceProblems);
    if (!preferenceProblems.empty()) {
        std::fprintf(stderr, "%s (keeping the defaults)\n", preferenceProblems.c_str());
    }
    PreferencesData& preferences = Preferences::Current();
    if (!cl.headless && !cl.windowGiven && preferences.WindowWidth > 0) {
        cl.windowWidth = preferences.WindowWidth;
        cl.windowHeight = preferences.WindowHeight;
    }

    std::string error;
    engine::DisplayOptions display{cl.headless, cl.windowWidth, cl.windowHeight, "Deepshot"};
    using Choice = engine::DisplayOptions::RendererChoice;
    display.renderer = cl.renderer == "software"      ? Choice::Software
                       : cl.renderer == "accelerated" ? Choice::Accelerated
                                                      : Choice::AcceleratedIfPossible;
    display.minAspect = TallestAspect;
    display.maxAspect = WidestAspect;
    display.fullscreen = !cl.headless && preferences.Fullscreen;
    if (!engine::Display::Open(display, &error)) {
        std::fprintf(stderr, "cannot open the display: %s\n", error.c_str());
        return 1;
    }
    if (!cl.headless && engine::SpriteLibrary::Exists(IconSprite)) {
        engine::Display::SetIcon(*engine::SpriteLibrary::Get(IconSprite));
    }
    // The frame's drawing is timed apart so that the simulation step can be reported alone.
    // Headless, only the frame a screenshot is taken of is drawn; the others still lay out their
    // canvases, as drawing would, since taps and the bot aim at the laid-out rectangles.
    // --draw-every-frame draws headless frames too, so drawing is measured without a window.
    double renderSeconds = 0.0;
    bool drawFrame = true;
    // Fixed-size summaries, made before the first frame (too big for the stack).
    auto drawStats = std::make_unique<DrawFrameStats>();
    auto physicsStats = std::make_unique<PhysicsStats>();
    engine::FrameHooks hooks;
    hooks.render = [&renderSeconds, &drawFrame, &drawStats] {
        auto start = std::chrono::steady_clock::now();
        if (drawFrame) {
            engine::Display::Render();
            drawStats->Add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count(),
                engine::Display::lastDrawCounts());
        } else {
            engine::Canvas::ForceUpdateCanvases();
        }
        renderSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    hooks.audio = [] { engine::AudioSystem::Step(engine::Time::unscaledDeltaTime()); };
    engine::Loop::SetHooks(hooks);

    // Sound: a WAV file when asked for, the default device in a window, none headless. Without a
    // device the game runs silent.
    engine::AudioOptions audio;
    audio.output = !cl.audioOut.empty() ? engine::AudioOptions::Output::File
                   : cl.headless        ? engine::AudioOptions::Output::None
                                        : engine::AudioOptions::Output::Device;
    audio.file = cl.audioOut;
    audio.fps = cl.headless ? cl.fps : 0.0;
    if (std::string why; !engine::AudioSystem::Open(audio, &why)) {
        std::fprintf(stderr, "--audio-out: %s\n", why.c_str());
        engine::Display::Close();
        return 1;
    } else if (!why.empty()) {
        std::fprintf(stderr, "no sound: %s; the game runs silent\n", why.c_str());
    }

    // The first keys of the report, in this order; subsystems append theirs as they start.
    for (const char* key : {"frames", "scene", "sceneActivatedAt"}) {
        engine::RunReport::Set(key, nullptr);
    }
    engine::RunReport::SetProvider(
        "openedUrls", [] { return nlohmann::ordered_json(engine::Application::openedURLs()); });
    double activatedAt = -1.0;
    engine::SceneManager::SetActivatedListener([&activatedAt](const std::string& name) {
        if (name == "Game") {
            activatedAt = engine::Time::timeAsDouble();
        }
    });
    engine::Application::SetPlaying(true);
    if (!engine::SceneManager::LoadScene("Loading", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        ShowLoadFailure(cl.headless, error);
        engine::Display::Close();
        return 1;
    }

    const int64_t frameLimit = cl.FrameLimit();
    std::optional<AutoplayBot> bot;
    if (cl.bot) {
        bot.emplace();
    }
    RunRecorder recorder;
    // Two histograms of some 40 kB each: on the heap, once.
    auto stats = std::make_unique<PlayFrameStats>();
    nlohmann::ordered_json memoryAfterFirstRun = nullptr;
    int64_t frame = 0;
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    while (frameLimit < 0 || frame < frameLimit) {
        if (!engine::Display::PollEvents() || engine::Application::quitRequested()) {
            break;
        }
        double dt = 1.0 / cl.fps;
        if (!cl.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(std::chrono::duration<double>(now - last).count(), 1.0 / 3.0);
            last = now;
        }
        if (!cl.clicks.empty() && !cl.clicks.BeforeFrame(frame + 1)) {
            exitCode = 1;
        }
        if (bot) {
            bot->BeforeFrame();
        }
        const bool playing = PlayingGame();
        drawFrame = !cl.headless || cl.drawEveryFrame ||
                    (!cl.screenshot.empty() && frame + 1 == cl.atFrame);
        renderSeconds = 0.0;
        t_allocations = 0;
        t_countAllocations = cl.headless && playing;
        auto frameStart = std::chrono::steady_clock::now();
        engine::Loop::RunFrame(dt);
        double frameSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        t_countAllocations = false;
        ++frame;
        if (playing) {
            physicsStats->Add(engine::Physics2D::Counts());
            stats->frameMs.Add((frameSeconds - renderSeconds) * 1000.0);
            if (cl.headless) {
                stats->allocations.Add(static_cast<double>(t_allocations));
            }
        }
        const size_t finishedBefore = recorder.finishedRuns();
        recorder.AfterFrame();
        if (const std::string& failed = engine::SceneManager::loadError(); !failed.empty()) {
            ShowLoadFailure(cl.headless, failed);
            exitCode = 1;
            break;
        }
        if (cl.report && finishedBefore == 0 && recorder.finishedRuns() == 1) {
            memoryAfterFirstRun = ResidentKilobytes();
        }
        if (cl.runs && recorder.finishedRuns() >= static_cast<size_t>(*cl.runs)) {
            break;
        }
        // The game's frame-rate cap, on top of the display's vertical sync.
        if (int cap = engine::Application::targetFrameRate(); !cl.headless && cap > 0) {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / cap));
        }
        if (!cl.screenshot.empty() && frame == cl.atFrame &&
            !engine::Display::SaveScreenshot(cl.screenshot)) {
            exitCode = 1;
        }
    }

    if (exitCode == 0) {
        exitCode = engine::Application::exitCode();
    }
    recorder.Finish();
    // Saves are written in the background: the last ones reach the disk before the program ends.
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->Flush();
    }
    if (cl.report) {
        engine::RunReport::Set("runs", recorder.RunsJson());
        engine::RunReport::Set("frameMs", {{"p50", Percentile(stats->frameMs, 0.5)},
                                           {"p99", Percentile(stats->frameMs, 0.99)},
                                           {"max", Percentile(stats->frameMs, 1.0)}});
        engine::RunReport::Set("allocationsPerFrame",
                               {{"p50", Percentile(stats->allocations, 0.5)},
                                {"max", Percentile(stats->allocations, 1.0)}});
        engine::RunReport::Set(
            "memory", {{"afterFirstRunKb", memoryAfterFirstRun}, {"endKb", ResidentKilobytes()}});
        if (!cl.headless || cl.drawEveryFrame) {
            const DrawFrameStats& d = *drawStats;
            engine::RunReport::Set("drawMs", {{"p50", d.drawMs.Percentile(0.5)},
                                              {"p99", d.drawMs.Percentile(0.99)},
                                              {"max", d.drawMs.max()}});
            engine::RunReport::Set("drawCalls", {{"sprites", d.sprites.Percentile(0.5)},
                                                 {"fills", d.fills.Percentile(0.5)},
                                                 {"labels", d.labels.Percentile(0.5)}});
            engine::RunReport::Set("renderer", {{"name", engine::Display::rendererName()},
                                                {"accelerated", engine::Display::isAccelerated()}});
        }
        if (physicsStats->staticSolids.count() > 0) {
            const PhysicsStats& p = *physicsStats;
            engine::RunReport::Set("physicsCounts",
                                   {{"staticSolids", p.staticSolids.Percentile(0.5)},
                                    {"staticSensors", p.staticSensors.Percentile(0.5)},
                                    {"dynamicBodies", p.dynamicBodies.Percentile(0.5)},
                                    {"kinematicBodies", p.kinematicBodies.Percentile(0.5)}});
        }
        engine::RunReport::Set("screens", recorder.ScreensJson());
        engine::RunReport::Set("preferences", Preferences::ComfortJson());
        const engine::InputDevicesSeen& seen = engine::Input::devicesSeen();
        engine::RunReport::Set("input", {{"keyboard", seen.keyboard},
                                         {"mouse", seen.mouse},
                                         {"touch", seen.touch},
                                         {"gamepads", engine::Input::gamepadNames()}});
        engine::RunReport::Set("frames", frame);
        engine::RunReport::Set("scene", engine::SceneManager::activeSceneName());
        engine::RunReport::Set("sceneActivatedAt", activatedAt < 0
                                                       ? nlohmann::ordered_json(nullptr)
                                                       : nlohmann::ordered_json(activatedAt));
        std::cout << engine::RunReport::Build().dump() << std::endl;
    }
    if (!cl.headless) {
        preferences.WindowWidth = engine::Display::windowedWidth();
        preferences.WindowHeight = engine::Display::windowedHeight();
        preferences.Fullscreen = engine::Display::isFullscreen();
        if (std::string why; !Preferences::Save(saveDir, &why)) {
            std::fprintf(stderr, "the preferences could not be saved: %s\n", why.c_str());
        }
    }
    engine::Application::SetPlaying(false);
    engine::Loop::Reset();
    if (!engine::AudioSystem::Close()) {
        std::fprintf(stderr, "--audio-out: the WAV file could not be written\n");
        exitCode = 1;
    }
    engine::Display::Close();
    return exitCode;
}
