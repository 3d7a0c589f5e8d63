// Records the engine's reports of unhandled exceptions in the DebugFile and on the DebugScreen
// of its own object; both are optional.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Application.h"
#include "game/debug/DebugFile.h"
#include "game/debug/DebugScreen.h"

#include <string>

class DebugException : public engine::Component {
    DEEPSHOT_REFLECT(DebugException);

public:
    DebugException() = default;
    // A copy subscribes on its own; it must never own the original's subscription.
    DebugException(const DebugException& other) : engine::Component(other) {}

    void Awake() override;
    void OnDestroy() override;

    // Receiver of the log-message event; only the exception kind is recorded.
    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   engine::LogType type);

private:
    engine::Ref<DebugFile> _debugFile;
    engine::Ref<DebugScreen> _debugScreen;
    int _logListener = 0; // 0: not subscribed
};
