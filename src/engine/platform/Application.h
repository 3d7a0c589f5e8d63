// What the program knows about itself and its host: data folders, version, run environment,
// the log-message event for unhandled errors, opening addresses outside the game, quitting.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

// The run environment the game's rules tell apart (editor = desktop test run, desktop = the
// standalone desktop game).
enum class RuntimePlatform { WindowsEditor, Android, IPhonePlayer, Desktop };

class Application {
public:
    using LogCallback =
        std::function<void(const std::string& logString, const std::string& stackTrace, LogType)>;

    // Persistent data folder (no trailing slash). Set by the app from SDL's pref path or
    // --save-dir.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // Folder holding tables/, scene/, sprites/, audio/ and settings.json.
    static const std::string& dataPath();
    static void SetDataPath(const std::string& path);

    static const std::string& version();
    static const std::string& productName();
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor() { return platform() == RuntimePlatform::WindowsEditor; }
    static bool isPlaying() { return _playing; }
    static void SetPlaying(bool playing) { _playing = playing; }

    // The log-message event; returns an id for RemoveLogListener.
    static int AddLogListener(LogCallback callback);
    static void RemoveLogListener(int id);
    static void ReportLog(const std::string& logString, const std::string& stackTrace,
                          LogType type);

    // Opens http, https, mailto and store addresses outside the game; refuses anything else.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);
    static const std::string& lastOpenedURL();
    // Every address opened this run, in order (the report's "openedUrls").
    static const std::vector<std::string>& openedURLs();
    // Headless runs record addresses instead of handing them to the desktop.
    static void SetOpenURLsForReal(bool real) { _openForReal = real; }

    // Asks the frame loop to stop; the program then ends with exitCode (a failure kept over a
    // later plain quit).
    static void Quit(int exitCode = 0) {
        _quitRequested = true;
        _exitCode = _exitCode != 0 ? _exitCode : exitCode;
    }
    static bool quitRequested() { return _quitRequested; }
    static int exitCode() { return _exitCode; }
    static int targetFrameRate() { return _targetFrameRate; }
    static void set_targetFrameRate(int fps) { _targetFrameRate = fps; }

    static void Reset();

private:
    static inline bool _playing = false;
    static inline bool _quitRequested = false;
    static inline int _exitCode = 0;
    static inline bool _openForReal = false;
    static inline int _targetFrameRate = -1;
};

} // namespace engine
