// data/settings.json: identifiers and addresses (store pages, ad units, servers, keys).
// Read once on first use. The game plays without them, so a file that cannot be used leaves
// every value missing instead of stopping it. Values are never logged: some are secrets.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class Settings {
public:
    // The section of that name (an object), or an empty object when absent.
    static const nlohmann::json& Section(const std::string& name);
    // A string value of a section; fallback when the section or key is missing or not a string
    // (a value that is not a string is reported, once, on the log-message event).
    static std::string GetString(const std::string& section, const std::string& key,
                                 const std::string& fallback = "");
    // Replaces the settings (tests), or forgets them so the file is read again (empty object).
    static void Override(const nlohmann::json& settings);
    static void Reset();
    // "file: key: what" for the file that could not be used (every value is then missing) or
    // each section that is not an object (left out); empty when the file is sound.
    static const std::vector<std::string>& problems();
};

} // namespace engine
