// Room.Setup of the busiest shipped layout with the shipped shaft: every detail placed (all
// made Easy and certain), the previous layout's objects returned first.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneFile.h"
#include "game/level/Room.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The benchmarks have no source-folder define; this file sits at tests/bench/ of the tree.
const fs::path ShippedData = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";

// The shipped data, with the layout of most details placing all of them; removed at exit.
struct BenchData {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    fs::path path =
        fs::temp_directory_path() / ("deepshot-bench-room-" + std::to_string(::getpid()));
    Room::RoomType busiest = Room::RoomType::Empty;

    // Works on a copy of the four data folders, so the edits to rooms.json never touch the shipped
    // files.
    BenchData() {
        fs::create_directories(path);
        for (const char* folder : {"tables", "sprites", "audio", "scene"}) {
            fs::copy(ShippedData / folder, path / folder, fs::copy_options::recursive);
        }
        std::ifstream in(path / "tables" / "rooms.json");
        Json rooms = Json::parse(in);
        // Closed here because the same file is opened again for writing below.
        in.close();
        std::string name;
        size_t most = 0;
        for (auto& [type, details] : rooms["RoomLayoutDictionary"].items()) {
            // The strict comparison keeps the first of equal layouts: sizes 4, 9, 9 pick the
            // second one.
            if (details.size() > most) {
                most = details.size();
                name = type;
            }
        }
        for (Json& d : rooms["RoomLayoutDictionary"][name]) {
            d["MinimumDifficultyType"] = "Easy";
            d["SpawnChance"] = 1;
        }
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the scene is built from it.
        std::ofstream(path / "tables" / "rooms.json") << rooms.dump(2);
        // The layout's key must be the name of a RoomType, as the result is dereferenced straight
        // away.
        busiest = *engine::EnumFromName<Room::RoomType>(name);
        std::ofstream(path / "scene" / "Bench.json") << Json{
            {"objects",
             {{{"name", "SaveGameController"}, {"components", {{{"type", "SaveGameController"}}}}},
              {{"name", "AssetController"}, {"components", {{{"type", "AssetController"}}}}},
              {{"name", "LevelController"}, {"components", {{{"type", "LevelController"}}}}},
              {{"include", "Shaft"}}}}}.dump();
    }
    ~BenchData() { fs::remove_all(path); }
};

void BM_RoomSetupOfTheBusiestLayout(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; being
    // static, the data is copied once and removed at program exit.
    static BenchData data;
    engine::Loop::Reset();
    // Both paths are set before the scene is built, so its controllers find the edited tables. The
    // save path lies inside the copied folder and is removed with it.
    engine::Application::SetDataPath(data.path.string());
    engine::Application::SetPersistentDataPath((data.path / "save").string());
    const std::string file = (data.path / "scene" / "Bench.json").string();
    engine::SceneFile::Build(engine::SceneFile::Load(file), file);
    Room* room = engine::ObjectStore::Find("Shaft")
                     ->transform()
                     ->Find("Rooms/Room1")
                     ->gameObject()
                     ->GetComponent<Room>();
    // Fills the room once untimed, so the first timed Setup also has a previous layout to return,
    // as the later ones do.
    room->Setup(data.busiest);
    for (auto _ : state) {
        room->Setup(data.busiest);
    }
    engine::Loop::Reset();
}
BENCHMARK(BM_RoomSetupOfTheBusiestLayout);

} // namespace
