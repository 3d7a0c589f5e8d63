// Lazy reading and checking of the settings file.
#include "engine/platform/Settings.h"

#include "engine/platform/Application.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"

#include <optional>
#include <set>

namespace engine {

namespace {

// Keeps the parsed settings, the problems found while loading and the keys already reported in one
// process-wide state, filled by the first call that needs it. Section, GetString and problems all
// go through Root, which reads the file only while root is unset. Override fills root directly,
// and Reset empties it so that the next query reads the file again.
struct SettingsState {
    std::optional<nlohmann::json> root;
    std::vector<std::string> problems;
    std::set<std::string> reportedKeys;
};

SettingsState& St() {
    static SettingsState state;
    return state;
}

std::string Path() {
    return Application::dataPath() + "/settings.json";
}

// Sections that are not objects are left out, each with a problem naming it.
nlohmann::json CheckedSections(nlohmann::json parsed, std::vector<std::string>& problems) {
    if (!parsed.is_object()) {
        problems.push_back(DataError(Path(), "(file)", "expected an object of sections").what());
        return nlohmann::json::object();
    }
    for (auto it = parsed.begin(); it != parsed.end();) {
        if (it->is_object()) {
            ++it;
            continue;
        }
        problems.push_back(DataError(Path(), it.key(), "expected an object of values").what());
        // erase returns the entry after the removed one, so the loop steps forward by hand only
        // when it keeps an entry.
        it = parsed.erase(it);
    }
    return parsed;
}

const nlohmann::json& Root() {
    auto& s = St();
    if (!s.root) {
        try {
            s.root = CheckedSections(DataFile::Read(Path()), s.problems);
        } catch (const DataError& e) {
            s.problems.push_back(e.what());
            // A failed read still sets root, so later queries neither retry the file nor list its
            // problem twice.
            s.root = nlohmann::json::object();
        }
    }
    return *s.root;
}

} // namespace

const nlohmann::json& Settings::Section(const std::string& name) {
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& root = Root();
    auto it = root.find(name);
    // The result refers into the shared state or to the static empty object; Override and Reset
    // end the life of the former. The object test matters after Override, whose value does not
    // pass through CheckedSections.
    return it != root.end() && it->is_object() ? *it : empty;
}

std::string Settings::GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) {
    const nlohmann::json& s = Section(section);
    auto it = s.find(key);
    if (it == s.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        // Once a key: the readers ask again whenever they need the value.
        const std::string where = section + "." + key;
        if (St().reportedKeys.insert(where).second) {
            Application::ReportLog(
                DataError(Path(), where, "expected a string; the default is used").what(),
                "Settings.GetString ()", LogType::Error);
        }
        return fallback;
    }
    return it->get<std::string>();
}

void Settings::Override(const nlohmann::json& settings) {
    St() = SettingsState{};
    St().root = settings;
}

void Settings::Reset() {
    St() = SettingsState{};
}

const std::vector<std::string>& Settings::problems() {
    // Called for its side effect: before the first query the list would otherwise still be empty.
    Root();
    return St().problems;
}

} // namespace engine
