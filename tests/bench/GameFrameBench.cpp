// A real frame: the shipped scenes played by the autoplay bot, headless, measured once a run is
// under way: the simulation alone, and the simulation with drawing at two phone sizes. The scenes
// and tables are read from the repository's data/, wherever the benchmark runs from.
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "fixtures/ShaftRunScene.h"
#include "game/bot/AutoplayBot.h"
#include "game/core/AssetController.h"
#include "game/core/WorldController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Frames allowed for the bot to get through the menus into a run.
constexpr int MaxFramesToPlay = 3000;

// A fresh save folder per benchmark, so every one starts from the first level.
std::filesystem::path SaveFolder(const char* name) {
    return std::filesystem::temp_directory_path() /
           ("deepshot-bench-frame-" + std::to_string(::getpid()) + "-" + name);
}

bool Playing() {
    const WorldController* world = WorldController::Instance();
    return world != nullptr && world->PlayingGame();
}

// Starts the game at width x height with the bot and runs it into a run; the bot stays for the
// measured frames. False (the benchmark skipped) when something is missing.
bool StartRun(benchmark::State& state, int width, int height, bool draw,
              std::optional<AutoplayBot>& bot, const std::filesystem::path& folder) {
    engine::Loop::Reset();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder.string());
    const std::string data = ShaftRunScene::DataFolder();
    engine::Application::SetDataPath(data);
    engine::Random::InitState(3);
    if (auto tables = AssetController::Preload(data); !tables.tables) {
        state.SkipWithError("no data tables in the repository's data/");
        return false;
    }
    std::string error;
    if (!engine::Display::Open({true, width, height, "bench"}, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    engine::FrameHooks hooks;
    hooks.render = draw ? std::function<void()>([] { engine::Display::Render(); })
                        : std::function<void()>([] { engine::Canvas::ForceUpdateCanvases(); });
    engine::Loop::SetHooks(hooks);
    engine::Application::SetPlaying(true);
    if (!engine::SceneManager::LoadScene("Loading", &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    bot.emplace();
    for (int frame = 0; frame < MaxFramesToPlay && !Playing(); ++frame) {
        bot->BeforeFrame();
        engine::Loop::RunFrame(1.0 / 60.0);
    }
    if (!Playing()) {
        state.SkipWithError("the bot did not reach a run");
        return false;
    }
    return true;
}

void Finish(std::optional<AutoplayBot>& bot, const std::filesystem::path& folder) {
    bot.reset();
    engine::Application::SetPlaying(false);
    engine::Loop::Reset();
    engine::Display::Close();
    std::filesystem::remove_all(folder);
}

void RunFrames(benchmark::State& state, int width, int height, bool draw, const char* name) {
    std::optional<AutoplayBot> bot;
    const std::filesystem::path folder = SaveFolder(name);
    if (StartRun(state, width, height, draw, bot, folder)) {
        for (auto _ : state) {
            bot->BeforeFrame();
            engine::Loop::RunFrame(1.0 / 60.0);
        }
    }
    Finish(bot, folder);
}

void BM_GameFrameSimulation(benchmark::State& state) {
    RunFrames(state, 540, 960, false, "simulation");
}
BENCHMARK(BM_GameFrameSimulation)->Unit(benchmark::kMillisecond);

void BM_GameFrameDrawn540x960(benchmark::State& state) {
    RunFrames(state, 540, 960, true, "540");
}
BENCHMARK(BM_GameFrameDrawn540x960)->Unit(benchmark::kMillisecond);

void BM_GameFrameDrawn1080x2340(benchmark::State& state) {
    RunFrames(state, 1080, 2340, true, "1080");
}
BENCHMARK(BM_GameFrameDrawn1080x2340)->Unit(benchmark::kMillisecond);

} // namespace
