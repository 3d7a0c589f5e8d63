// Program entry: reads the command line, sets up the engine, loads the scene "Loading" and runs
// the frame loop (measured time in a window, exact 1/F steps headless) until asked to stop.
#include "app/CommandLine.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneManager.h"
#include "game/core/AssetController.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

std::string PersistentFolder(const CommandLine& cl) {
    if (!cl.saveDir.empty()) {
        return cl.saveDir;
    }
    char* pref = SDL_GetPrefPath("Kestrun", "Deepshot");
    std::string path = pref != nullptr ? pref : ".";
    SDL_free(pref);
    return path;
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
    engine::Application::SetDataPath(cl.dataDir);
    engine::Application::SetOpenURLsForReal(!cl.headless);
    engine::Device::SetForcedOffline(cl.offline);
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

    std::string error;
    engine::DisplayOptions display{cl.headless, cl.windowWidth, cl.windowHeight, "Deepshot"};
    if (!engine::Display::Open(display, &error)) {
        std::fprintf(stderr, "cannot open the display: %s\n", error.c_str());
        return 1;
    }
    engine::FrameHooks hooks;
    hooks.render = [] { engine::Display::Render(); };
    engine::Loop::SetHooks(hooks);

    // The first keys of the report, in this order; subsystems append theirs as they start.
    for (const char* key : {"frames", "scene", "sceneActivatedAt"}) {
        engine::RunReport::Set(key, nullptr);
    }
    double activatedAt = -1.0;
    engine::SceneManager::SetActivatedListener([&activatedAt](const std::string& name) {
        if (name == "Game") {
            activatedAt = engine::Time::timeAsDouble();
        }
    });
    engine::Application::SetPlaying(true);
    if (!engine::SceneManager::LoadScene("Loading", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        engine::Display::Close();
        return 1;
    }

    int64_t frameLimit = cl.frames.value_or(cl.headless ? 600 : -1);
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
        engine::Loop::RunFrame(dt);
        ++frame;
        // The game's frame-rate cap, on top of the display's vertical sync.
        if (int cap = engine::Application::targetFrameRate(); !cl.headless && cap > 0) {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / cap));
        }
        if (!cl.screenshot.empty() && frame == cl.atFrame &&
            !engine::Display::SaveScreenshot(cl.screenshot)) {
            exitCode = 1;
        }
    }

    if (cl.report) {
        engine::RunReport::Set("frames", frame);
        engine::RunReport::Set("scene", engine::SceneManager::activeSceneName());
        engine::RunReport::Set("sceneActivatedAt", activatedAt < 0
                                                       ? nlohmann::ordered_json(nullptr)
                                                       : nlohmann::ordered_json(activatedAt));
        std::cout << engine::RunReport::Build().dump() << std::endl;
    }
    engine::Application::SetPlaying(false);
    engine::Loop::Reset();
    engine::Display::Close();
    return exitCode;
}
