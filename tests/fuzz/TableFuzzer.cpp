// One data table of data/tables read from bytes (DEEPSHOT_FUZZ_TABLE names it: "levels", ...).
// A table either loads or ends in a DataError; any other exception escapes and is a crash,
// since the tables' loader lets nothing else through.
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

void ParseTable(const std::string& text, const std::string& file) {
    if constexpr (Table == "levels") {
        LevelAsset::Parse(text, file);
    } else if constexpr (Table == "rooms") {
        RoomAsset::Parse(text, file);
    } else if constexpr (Table == "guns") {
        ShopItemAsset::Parse(text, file);
    } else if constexpr (Table == "missions") {
        MissionAsset::Parse(text, file);
    } else if constexpr (Table == "audio") {
        AudioAsset::Parse(text, file);
    } else if constexpr (Table == "sprites") {
        SpriteAsset::Parse(text, file);
    } else {
        AttributeAsset::Parse(text, file);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Clips and sprites that a table names come from the real data folder.
    engine::Application::SetDataPath(DEEPSHOT_SOURCE_DIR "/data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = "tables/" + std::string(Table) + ".json";
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ParseTable(text, file);
    } catch (const engine::DataError&) {
    }
    return 0;
}
