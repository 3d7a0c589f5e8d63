// The world on the shipped shaft with its full ring of rooms: a frame of a falling run (a room
// requested every 64 frames) and one room request (the room's layout included).
#include "engine/core/Loop.h"
#include "engine/platform/Application.h"
#include "fixtures/ShaftRunScene.h"
#include "game/core/WorldController.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// A fresh engine with the run scene, in a folder of its own that is removed afterwards.
class RunScene {
public:
    RunScene() {
        std::filesystem::create_directories(_folder);
        engine::Loop::Reset();
        engine::Application::SetDataPath(ShaftRunScene::DataFolder());
        engine::Application::SetPersistentDataPath(_folder.string());
        ShaftRunScene::Build(_folder, ShaftRunScene::Scene(0.0f));
        engine::Loop::RunFrame(1.0 / 60.0);
        UIController::Instance()->PushUI(UIController::UIType::Game);
        world = WorldController::Instance();
        world->StartGame();
        engine::Loop::RunFrame(1.0 / 60.0);
        world->InputStartGame();
    }
    ~RunScene() {
        engine::Loop::Reset();
        std::filesystem::remove_all(_folder);
    }
    RunScene(const RunScene&) = delete;
    RunScene& operator=(const RunScene&) = delete;

    WorldController* world = nullptr;

private:
    std::filesystem::path _folder = std::filesystem::temp_directory_path() /
                                    ("deepshot-bench-world-" + std::to_string(::getpid()));
};

void BM_FallingRunFrame(benchmark::State& state) {
    RunScene scene;
    engine::Transform* character = PlayerController::Instance()->transform();
    for (auto _ : state) {
        engine::Vector3 p = character->position();
        p.y -= 0.25f;
        character->set_position(p);
        engine::Loop::RunFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_FallingRunFrame)->Unit(benchmark::kMicrosecond);

void BM_RequestRoom(benchmark::State& state) {
    RunScene scene;
    for (auto _ : state) {
        scene.world->RequestRoom();
    }
}
BENCHMARK(BM_RequestRoom)->Unit(benchmark::kMicrosecond);

} // namespace
