// The save file round trip: bytes the loader accepts as a record are saved, and that save must
// load again with its digest intact and save to the very same bytes. Aborts otherwise.
#include "engine/platform/Application.h"
#include "game/save/SaveGameController.h"
#include "game/save/SaveGameData.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// What LoadGame makes of a file's text; nullopt where it would start a new record instead.
std::optional<SaveGameData> Load(const std::string& text, bool& digestMatches) {
    try {
        SaveGameData data = SaveGameData::FromJson(Json::parse(text));
        digestMatches = data.HashOfContents == SaveGameController::HashOfText(text);
        if (data.Version != engine::Application::version()) {
            data.UIRateGameEnabled = true;
        }
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// What SaveGame writes: the version stamped, then the digest of the text up to its own name.
// The tree lives on from save to save, as the game's does, so the in-place rewrite is covered.
std::string Save(SaveGameData& data) {
    static Json tree;
    data.Version = engine::Application::version();
    auto text = [&data] {
        data.WriteJson(tree);
        return tree.dump(4, ' ', false, Json::error_handler_t::replace);
    };
    data.HashOfContents = SaveGameController::HashOfText(text());
    return text();
}

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "save round trip: %s\n--- first save ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool digestMatches = false;
    std::optional<SaveGameData> loaded = Load(text, digestMatches);
    if (!loaded) {
        return 0;
    }
    // A digest cannot be forged here; the game saves a loaded record only once its digest
    // matched, and then the record holds that digest.
    loaded->HashOfContents = SaveGameController::HashOfText(text);
    const std::string saved = Save(*loaded);
    std::optional<SaveGameData> reloaded = Load(saved, digestMatches);
    if (!reloaded) {
        Fail("the saved record does not load", saved, "");
    }
    if (!digestMatches) {
        Fail("the saved record fails its digest", saved, "");
    }
    const std::string again = Save(*reloaded);
    if (again != saved) {
        Fail("saving the reloaded record gives other bytes", saved, again);
    }
    return 0;
}
