// A scene file from bytes, parsed, expanded, checked and built as the scene manager does; the
// objects are destroyed again after each input. A scene that passes the check must build, since
// the manager tears the current scene down in between. Bytes after a line "%%part" become the
// part file parts/Fuzz.json ({"include": "Fuzz"}), on disk beside the real parts because
// includes are read from files. Only a DataError may end a load.
#include "FuzzScratch.h"

#include "engine/core/Loop.h"
#include "engine/platform/Application.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"
#include "engine/scene/SceneFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    if (mark != std::string_view::npos) {
        const std::string_view part = input.substr(mark + PartMark.size());
        FuzzScratch::Write("scene/parts/Fuzz.json", reinterpret_cast<const uint8_t*>(part.data()),
                           part.size());
    } else {
        std::filesystem::remove(FuzzScratch::Folder() / "scene" / "parts" / "Fuzz.json");
    }
    static const std::string file = (FuzzScratch::Folder() / "scene" / "Fuzz.json").string();
    ResetEngine();
    try {
        nlohmann::json scene = engine::DataFile::Parse(std::string(input.substr(0, mark)), file);
        engine::SceneFile::Expand(scene, file);
        engine::SceneFile::Check(scene, file);
        try {
            engine::SceneFile::Build(scene, file);
        } catch (const engine::DataError& error) {
            std::fprintf(stderr, "a checked scene fails to build: %s\n", error.what());
            std::abort();
        }
    } catch (const engine::DataError&) {
    }
    ResetEngine();
    return 0;
}
