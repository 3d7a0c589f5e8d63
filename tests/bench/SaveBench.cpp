// One SaveGame of a played record: the frame's part (serialise twice, digest, hand the text to
// the writer) alone, and with the wait for the writer's write, fsync and rename. Each repetition
// times a single save, so the median and p99 are those of single saves.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/platform/Application.h"
#include "game/save/SaveGameController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The save folder of this run, removed when the program ends.
struct BenchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("deepshot-bench-save-" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

SaveGameController* Controller() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        return save;
    }
    static BenchFolder folder;
    engine::Application::SetPersistentDataPath(folder.path.string());
    SaveGameController* save =
        engine::GameObject::Create("SaveGame")->AddComponent<SaveGameController>();
    SaveGameData& d = save->SaveGameData();
    d.GameOverScoreList = {1200, 900, 870, 640, 500, 410, 300, 220, 150, 90};
    d.LevelName = "Hollow Drop";
    d.OwnShopItemArray.fill(true);
    d.MissionCounterArray.fill(123456);
    return save;
}

double Percentile99(const std::vector<double>& samples) {
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

void BM_SaveGame(benchmark::State& state) {
    SaveGameController* save = Controller();
    for (auto _ : state) {
        save->SaveGameData().Score += 5;
        benchmark::DoNotOptimize(save->SaveGame());
    }
}
BENCHMARK(BM_SaveGame)
    ->Iterations(1)
    ->Repetitions(1000)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SaveGameAndFlush(benchmark::State& state) {
    SaveGameController* save = Controller();
    for (auto _ : state) {
        save->SaveGameData().Score += 5;
        benchmark::DoNotOptimize(save->SaveGame());
        benchmark::DoNotOptimize(save->Flush());
    }
}
BENCHMARK(BM_SaveGameAndFlush)
    ->Iterations(1)
    ->Repetitions(1000)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
