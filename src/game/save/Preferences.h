// The preferences in force and their file, Preferences.json beside the save: read once at
// start, written when the options' second page closes and at exit. A missing file gives the
// defaults; a file or value that cannot be used keeps its default and says why.
#pragma once

#include "game/save/PreferencesData.h"

#include <nlohmann/json.hpp>

#include <string>

class Preferences {
public:
    static constexpr const char* FileName = "Preferences.json";
    static constexpr int32_t MinWindowSide = 160;
    static constexpr int32_t MaxWindowSide = 16384;

    static PreferencesData& Current();
    // Reads folder/Preferences.json; each problem found (file or key) is added to *problems.
    static void Load(const std::string& folder, std::string* problems);
    // Writes the preferences in force into folder; false with the reason in *error.
    static bool Save(const std::string& folder, std::string* error);
    // The comfort values in force, as the run report shows them.
    static nlohmann::ordered_json ComfortJson();
    static nlohmann::ordered_json ToJson(const PreferencesData& data);
    // Back to the defaults (tests).
    static void Reset();
};
