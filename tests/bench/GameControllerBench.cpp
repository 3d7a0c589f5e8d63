// One score change during a run while a score mission is current: the record, the score counter's
// count task, the mission counter and the save file it writes. The mission table is read from the
// repository's data/, wherever the benchmark runs from.
#include "engine/core/Loop.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/ShaftRunScene.h"
#include "game/core/GameController.h"
#include "game/core/MissionData.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using Json = nlohmann::json;

// The save folder of this run, removed when the program ends.
struct BenchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("deepshot-bench-game-" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

GameController* BuildScene() {
    static BenchFolder folder;
    engine::Loop::Reset();
    engine::Application::SetPersistentDataPath(folder.path.string());
    engine::Application::SetDataPath(ShaftRunScene::DataFolder());
    Json missions = Json::array();
    for (const auto& [type, name] : engine::EnumNames<MissionController::MissionType>::entries) {
        missions.push_back(name);
    }
    Json scene = Json::parse(R"({"objects": [
        {"name": "SaveGameController", "components": [{"type": "SaveGameController"}]},
        {"name": "AssetController", "components": [{"type": "AssetController"}]},
        {"name": "MissionController", "components": [{"type": "MissionController"}]},
        {"name": "Score", "rect": true,
         "components": [{"type": "Text"}, {"type": "UIViewScore", "_scoreText": "Score"}]},
        {"name": "GameController",
         "components": [{"type": "GameController", "_uiViewScore": "Score"}]}]})");
    scene["objects"][2]["components"][0]["_scoreMissionTypeGroupList"] = missions;
    engine::SceneFile::Build(scene, "Game.json");
    engine::Loop::RunFrame(1.0 / 60.0);
    return GameController::Instance();
}

void BM_AddScoreWithScoreMissionCurrent(benchmark::State& state) {
    GameController* game = BuildScene();
    const MissionController* missions = MissionController::Instance();
    if (missions == nullptr || missions->CurrentMissionData() == nullptr ||
        missions->CurrentMissionData()->MaxCounter < 2) {
        state.SkipWithError("no score mission to follow: run from the repository root");
        return;
    }
    // Up and down by one, so the mission stays current and every change writes the file.
    int32_t step = 1;
    for (auto _ : state) {
        game->AddScore(step, 0.3f);
        step = -step;
    }
    benchmark::DoNotOptimize(SaveGameController::Instance()->SaveGameData().Score);
    engine::Loop::Reset();
}
BENCHMARK(BM_AddScoreWithScoreMissionCurrent)->Unit(benchmark::kMicrosecond);

} // namespace
