// data/settings.json: identifiers and addresses (store pages, ad units, servers, keys).
// Read once on first use. Values are never logged: some are secrets.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class Settings {
public:
    // The section of that name (an object), or an empty object when absent.
    static const nlohmann::json& Section(const std::string& name);
    // A string value of a section; fallback when the section or key is missing or not a string.
    static std::string GetString(const std::string& section, const std::string& key,
                                 const std::string& fallback = "");
    // Replaces the settings (tests), or forgets them so the file is read again (empty object).
    static void Override(const nlohmann::json& settings);
    static void Reset();
    // Why the file could not be used, or empty; the game then runs with every value missing.
    static const std::string& error();
};

} // namespace engine
