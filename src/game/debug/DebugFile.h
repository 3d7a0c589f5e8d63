// The rolling log file Debug.dat in the persistent data folder: one time-stamped entry per line,
// newest last, trimmed so that it keeps about the newest _maxMessages lines.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

class DebugFile : public engine::Component {
    DEEPSHOT_REFLECT(DebugFile);

public:
    enum class LogType : int32_t { Log = 0, LogWarning = 1, LogError = 2, LogException = 3 };

    static constexpr const char* FileName = "Debug.dat";
    static constexpr const char* MissingFileMessage = "DebugFile - File does not exist!";

    // Appends one entry (multi-line messages span several lines); does nothing while disabled.
    void Log(std::string_view message, LogType log);

    // Full path of the log file: persistent data folder + "/Debug.dat".
    static std::string FilePath();
    // Local date and time in the en-US general form, e.g. "12/23/2026 1:45:12 AM".
    static std::string TimeStamp();

private:
    int _maxMessages = 15;
};
