// Lazy reading of the settings file.
#include "engine/platform/Settings.h"

#include "engine/platform/Application.h"

#include <fstream>
#include <optional>

namespace engine {

namespace {

struct SettingsState {
    std::optional<nlohmann::json> root;
    std::string error;
};

SettingsState& St() {
    static SettingsState state;
    return state;
}

const nlohmann::json& Root() {
    auto& s = St();
    if (!s.root) {
        std::string path = Application::dataPath() + "/settings.json";
        std::ifstream in(path);
        nlohmann::json parsed = nlohmann::json::object();
        if (!in) {
            s.error = path + ": cannot be read";
        } else {
            parsed = nlohmann::json::parse(in, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) {
                s.error = path + ": not a JSON object";
                parsed = nlohmann::json::object();
            }
        }
        s.root = std::move(parsed);
    }
    return *s.root;
}

} // namespace

const nlohmann::json& Settings::Section(const std::string& name) {
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& root = Root();
    auto it = root.find(name);
    return it != root.end() && it->is_object() ? *it : empty;
}

std::string Settings::GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) {
    const nlohmann::json& s = Section(section);
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Settings::Override(const nlohmann::json& settings) {
    St().root = settings;
    St().error.clear();
}

void Settings::Reset() {
    St() = SettingsState{};
}

const std::string& Settings::error() {
    Root();
    return St().error;
}

} // namespace engine
