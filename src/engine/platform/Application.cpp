// Application state and the log-message event.
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <vector>

#ifndef DEEPSHOT_VERSION
// Used only when the build does not define a version itself.
#define DEEPSHOT_VERSION "0.1.0"
#endif

namespace engine {

namespace {

struct AppState {
    std::string persistentDataPath = ".";
    std::string dataPath = "data";
    RuntimePlatform platform = RuntimePlatform::WindowsEditor;
    std::map<int, Application::LogCallback> listeners;
    // Ids count up and Reset does not restart them, so an id held from before a Reset cannot
    // remove a newer listener.
    int nextListener = 1;
    std::string lastURL;
    std::vector<std::string> openedURLs;
};

// Created on first use, so it is ready even when called while other static objects are being
// initialized.
AppState& A() {
    static AppState state;
    return state;
}

} // namespace

const std::string& Application::persistentDataPath() {
    return A().persistentDataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    std::string p = path;
    // Strips trailing separators so that callers can append their own: "saves//" becomes "saves".
    // The last character always stays, which keeps "/" as the root.
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) {
        p.pop_back();
    }
    A().persistentDataPath = p;
}

const std::string& Application::dataPath() {
    return A().dataPath;
}

void Application::SetDataPath(const std::string& path) {
    A().dataPath = path;
}

const std::string& Application::version() {
    static const std::string v = DEEPSHOT_VERSION;
    return v;
}

const std::string& Application::productName() {
    static const std::string name = "Deepshot";
    return name;
}

RuntimePlatform Application::platform() {
    return A().platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
    A().platform = platform;
}

int Application::AddLogListener(LogCallback callback) {
    int id = A().nextListener++;
    A().listeners.emplace(id, std::move(callback));
    return id;
}

void Application::RemoveLogListener(int id) {
    A().listeners.erase(id);
}

// Calls listeners in the order they subscribed, as the map sorts by rising id. Because of the
// copy, a listener added during the report first hears the next message, and one removed during it
// may still hear this one.
void Application::ReportLog(const std::string& logString, const std::string& stackTrace,
                            LogType type) {
    // Copy: a listener may subscribe or unsubscribe while being told.
    auto listeners = A().listeners;
    for (auto& [id, callback] : listeners) {
        callback(logString, stackTrace, type);
    }
}

// The URL must start with one of the schemes, in lower case as written, and contain no line break.
bool Application::IsOpenableURL(const std::string& url) {
    static const std::vector<std::string> schemes = {"http://", "https://", "mailto:", "market://",
                                                     "itms-apps://"};
    return std::any_of(schemes.begin(), schemes.end(),
                       [&url](const std::string& s) { return url.rfind(s, 0) == 0; }) &&
           url.find_first_of("\r\n") == std::string::npos;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        return false;
    }
    // Recorded before the attempt, so the URL is listed even if SDL then fails to open it. With
    // _openForReal off, recording is all that happens and the result is true.
    A().lastURL = url;
    A().openedURLs.push_back(url);
    if (_openForReal) {
        return SDL_OpenURL(url.c_str()) == 0;
    }
    return true;
}

const std::string& Application::lastOpenedURL() {
    return A().lastURL;
}

const std::vector<std::string>& Application::openedURLs() {
    return A().openedURLs;
}

// Paths, platform and the listener id counter survive; only listeners, URL records, and the quit
// and frame rate settings go back to their start values.
void Application::Reset() {
    A().listeners.clear();
    A().lastURL.clear();
    A().openedURLs.clear();
    _quitRequested = false;
    _exitCode = 0;
    _targetFrameRate = -1;
}

} // namespace engine
