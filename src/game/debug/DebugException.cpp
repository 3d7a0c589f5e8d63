// Subscription to the log-message event and the two entries written per exception.
#include "game/debug/DebugException.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/util/StringExtension.h"

void DebugException::Awake() {
    if (!enabled()) {
        return;
    }
    _debugFile = engine::Ref<DebugFile>(GetComponent<DebugFile>());
    _debugScreen = engine::Ref<DebugScreen>(GetComponent<DebugScreen>());
    _logListener = engine::Application::AddLogListener(
        [this](const std::string& logString, const std::string& stackTrace, engine::LogType type) {
            HandleLog(logString, stackTrace, type);
        });
}

void DebugException::OnDestroy() {
    // The listener points at this component, so it goes with it.
    if (_logListener != 0) {
        engine::Application::RemoveLogListener(_logListener);
        _logListener = 0;
    }
}

void DebugException::HandleLog(const std::string& logString, const std::string& stackTrace,
                               engine::LogType type) {
    if (type != engine::LogType::Exception) {
        return;
    }
    // Only the first frame is kept: everything up to and including its first ")".
    const std::string firstFrame = StringExtension::RemoveEverythingAfterFirst(stackTrace, ")");
    if (DebugFile* file = _debugFile.get()) {
        file->Log(logString, DebugFile::LogType::LogException);
        file->Log(firstFrame, DebugFile::LogType::LogException);
    }
    if (DebugScreen* screen = _debugScreen.get()) {
        screen->LogException(logString);
        screen->LogException(firstFrame);
    }
}

template <>
void engine::ComponentRegistration<DebugException>::Describe(TypeBuilder<DebugException>&) {
}
DEEPSHOT_REGISTER(DebugException);
