// Scenes by name and their loading. A scene comes from data/scene/<Name>.json, or from a builder
// registered in code (tests). LoadSceneAsync prepares the scene over frames; its progress stops
// at 0.9 until activation is allowed, and the switch itself happens at the end of a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation() const { return _allow; }
    void set_allowSceneActivation(bool allow) { _allow = allow; }
    // Set when the scene could not be prepared or built; the load then never completes.
    const std::string& error() const { return _error; }

private:
    friend class SceneManager;
    std::string _scene;
    float _progress = 0.0f;
    bool _done = false;
    bool _allow = true;
    bool _prepared = false;
    double _startedAt = 0.0;
    std::string _error;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    static const std::string& activeSceneName();
    // The message of the last scene load that failed, empty when none has. A file's scene is
    // checked whole before the current one is torn down, so after a failure the current scene
    // is still there.
    static const std::string& loadError();
    // Builds a scene at once, replacing the current one; false (with error) if it failed.
    static bool LoadScene(const std::string& name, std::string* error = nullptr);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // A scene made by code instead of a file (tests, benchmarks).
    static void RegisterBuilder(const std::string& name, Builder builder);
    // Real seconds a background load takes to reach 0.9 (tests of slow loads); 0 by default.
    static void SetPreparationTime(double seconds);
    // Told the name of each scene that becomes active.
    static void SetActivatedListener(std::function<void(const std::string&)> listener);

    // Loop side: advance the pending load; switch scenes when it is ready and allowed.
    static void ProcessPendingSwitch();
    static void Reset();

private:
    static void Activate(const std::string& name);
};

} // namespace engine
