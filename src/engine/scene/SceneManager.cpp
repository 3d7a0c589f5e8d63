// Scene preparation, activation and the list of code-built scenes.
#include "engine/scene/SceneManager.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneFile.h"

#include <exception>
#include <map>

namespace engine {

namespace {

// Scene switches run in two stages around one shared state: preparation loads and checks a scene
// file while the current scene still runs, and activation tears that scene down and builds the new
// one. LoadScene does both in one call, while LoadSceneAsync only records an operation that
// ProcessPendingSwitch carries forward call by call. Prepared JSON waits in a map keyed by scene
// name until activation takes it out, so a file scene must be prepared before it is activated. A
// registered builder takes precedence over a file of the same name.
struct SceneState {
    std::string active;
    std::map<std::string, SceneManager::Builder> builders;
    std::map<std::string, nlohmann::json> prepared;
    std::shared_ptr<AsyncOperation> pending;
    std::string loadError;
    double preparationTime = 0.0;
    std::function<void(const std::string&)> listener;
};

SceneState& M() {
    static SceneState state;
    return state;
}

std::string ScenePath(const std::string& name) {
    return Application::dataPath() + "/scene/" + name + ".json";
}

// Reads the file and checks everything its build could fail on, while the current scene still
// runs; code-built scenes need no preparation.
void Prepare(const std::string& name) {
    if (M().builders.count(name) != 0) {
        return;
    }
    std::string path = ScenePath(name);
    nlohmann::json scene = SceneFile::Load(path);
    SceneFile::Check(scene, path);
    M().prepared[name] = std::move(scene);
}

// Keeps the message of a failed load for whoever decides what the program does next.
std::string Failed(const std::exception& e) {
    // A later success leaves this message in place; only Reset clears it.
    M().loadError = e.what();
    return e.what();
}

} // namespace

const std::string& SceneManager::activeSceneName() {
    return M().active;
}

const std::string& SceneManager::loadError() {
    return M().loadError;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    M().builders[name] = std::move(builder);
}

void SceneManager::SetPreparationTime(double seconds) {
    M().preparationTime = seconds;
}

void SceneManager::SetActivatedListener(std::function<void(const std::string&)> listener) {
    M().listener = std::move(listener);
}

void SceneManager::Activate(const std::string& name) {
    ObjectStore::DestroyNonPersistent();
    // Set before building, so code that runs during the build already reads the new scene's name.
    M().active = name;
    Time::MarkLevelLoaded();
    if (auto b = M().builders.find(name); b != M().builders.end()) {
        b->second();
    } else {
        auto it = M().prepared.find(name);
        // Prepare must have stored this entry. It is taken out before Build, so a failed build
        // leaves no used-up JSON behind.
        nlohmann::json scene = std::move(it->second);
        M().prepared.erase(it);
        SceneFile::Build(scene, ScenePath(name));
    }
    if (M().listener) {
        M().listener(name);
    }
}

bool SceneManager::LoadScene(const std::string& name, std::string* error) {
    try {
        Prepare(name);
        Activate(name);
        return true;
    } catch (const std::exception& e) {
        std::string message = Failed(e);
        if (error != nullptr) {
            *error = message;
        }
        return false;
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_scene = name;
    op->_startedAt = Time::realtimeAsDouble();
    // Replaces an operation still pending: its caller may keep that one, but it no longer
    // advances.
    M().pending = op;
    return op;
}

void SceneManager::ProcessPendingSwitch() {
    auto op = M().pending;
    // An operation that failed to prepare stays pending with its error set, and this test keeps it
    // from being tried again on the next call.
    if (!op || op->_done || !op->_error.empty()) {
        return;
    }
    if (!op->_prepared) {
        try {
            Prepare(op->_scene);
            op->_prepared = true;
        } catch (const std::exception& e) {
            op->_error = Failed(e);
            Application::ReportLog(op->_error, "SceneManager.LoadSceneAsync ()", LogType::Error);
            return;
        }
    }
    double elapsed = Time::realtimeAsDouble() - op->_startedAt;
    // Zero or less counts as fully elapsed and avoids the division. With 2 seconds set and 0.5
    // elapsed, share is 0.25 and progress 0.225.
    double share = M().preparationTime <= 0.0 ? 1.0 : std::min(1.0, elapsed / M().preparationTime);
    op->_progress = static_cast<float>(0.9 * share);
    if (share < 1.0 || !op->_allow) {
        return;
    }
    try {
        Activate(op->_scene);
        op->_progress = 1.0f;
        op->_done = true;
    } catch (const std::exception& e) {
        op->_error = Failed(e);
        Application::ReportLog(op->_error, "SceneManager.LoadSceneAsync ()", LogType::Error);
    }
    M().pending.reset();
}

void SceneManager::Reset() {
    auto& m = M();
    m.active.clear();
    m.builders.clear();
    m.prepared.clear();
    m.pending.reset();
    m.loadError.clear();
    m.preparationTime = 0.0;
    m.listener = nullptr;
}

} // namespace engine
