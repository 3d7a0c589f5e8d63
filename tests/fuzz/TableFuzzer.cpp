// One data table of data/tables read from bytes (DEEPSHOT_FUZZ_TABLE names it: "levels", ...).
// A table either loads or ends in a DataError; any other exception escapes and is a crash,
// since the tables' loader lets nothing else through.
#include "FuzzScratch.h"

#include "engine/platform/Application.h"
#include "engine/scene/DataError.h"
#include "game/core/AssetTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Table = DEEPSHOT_FUZZ_TABLE;
static_assert(Table == "levels" || Table == "rooms" || Table == "guns" || Table == "missions" ||
                  Table == "audio" || Table == "sprites" || Table == "attributes",
              "DEEPSHOT_FUZZ_TABLE names no table");

void LoadTable(const std::string& path) {
    if constexpr (Table == "levels") {
        LevelAsset::Load(path);
    } else if constexpr (Table == "rooms") {
        RoomAsset::Load(path);
    } else if constexpr (Table == "guns") {
        ShopItemAsset::Load(path);
    } else if constexpr (Table == "missions") {
        MissionAsset::Load(path);
    } else if constexpr (Table == "audio") {
        AudioAsset::Load(path);
    } else if constexpr (Table == "sprites") {
        SpriteAsset::Load(path);
    } else {
        AttributeAsset::Load(path);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Clips and sprites that a table names come from the real data folder.
    engine::Application::SetDataPath(DEEPSHOT_SOURCE_DIR "/data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        FuzzScratch::Write("tables/" + std::string(Table) + ".json", data, size);
    try {
        LoadTable(path);
    } catch (const engine::DataError&) {
    }
    return 0;
}
