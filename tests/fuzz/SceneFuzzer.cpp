// A scene file from bytes, read, expanded, checked and built as the scene manager does; the
// objects are destroyed again after each input. Bytes after a line "%%part" become the part
// file parts/Fuzz.json beside the scene ({"include": "Fuzz"}); the real parts are there too.
// Only a DataError may end a load: the scene manager lets nothing else through.
#include "FuzzScratch.h"

#include "engine/core/Loop.h"
#include "engine/platform/Application.h"
#include "engine/scene/DataError.h"
#include "engine/scene/SceneFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view PartMark = "\n%%part\n";

void ResetEngine() {
    engine::Loop::Reset();
    engine::Application::SetDataPath(DEEPSHOT_SOURCE_DIR "/data");
    engine::Application::SetPersistentDataPath((FuzzScratch::Folder() / "save").string());
    engine::Application::SetPlaying(true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path parts = FuzzScratch::Folder() / "scene" / "parts";
    std::filesystem::create_directories(parts);
    std::filesystem::create_directories(FuzzScratch::Folder() / "save");
    std::filesystem::copy(DEEPSHOT_SOURCE_DIR "/data/scene/parts", parts,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t mark = input.find(PartMark);
    const std::string_view scene = input.substr(0, mark);
    const std::string path = FuzzScratch::Write(
        "scene/Fuzz.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
    if (mark != std::string_view::npos) {
        const std::string_view part = input.substr(mark + PartMark.size());
        FuzzScratch::Write("scene/parts/Fuzz.json", reinterpret_cast<const uint8_t*>(part.data()),
                           part.size());
    } else {
        std::filesystem::remove(FuzzScratch::Folder() / "scene" / "parts" / "Fuzz.json");
    }
    ResetEngine();
    try {
        engine::SceneFile::Build(engine::SceneFile::Load(path), path);
    } catch (const engine::DataError&) {
    }
    ResetEngine();
    return 0;
}
