// The game's logger: every log call goes here and ends up in the scene's DebugFile, if any.
// Without a debug object in the scene, or while the game is not running, nothing is written.
#pragma once

#include "game/debug/DebugFile.h"

#include "engine/core/Object.h"

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

class Debug {
public:
    // message: anything printable with operator<<; context: any value, ignored.
    template <class M> static void Log(const M& message) {
        Write(message, DebugFile::LogType::Log);
    }
    template <class M, class C> static void Log(const M& message, const C& /*context*/) {
        Write(message, DebugFile::LogType::Log);
    }
    template <class M> static void LogWarning(const M& message) {
        Write(message, DebugFile::LogType::LogWarning);
    }
    template <class M, class C> static void LogWarning(const M& message, const C& /*context*/) {
        Write(message, DebugFile::LogType::LogWarning);
    }
    template <class M> static void LogError(const M& message) {
        Write(message, DebugFile::LogType::LogError);
    }
    template <class M, class C> static void LogError(const M& message, const C& /*context*/) {
        Write(message, DebugFile::LogType::LogError);
    }

    // Tests only: forgets the bound DebugFile so that the next call looks for one again.
    static void ForgetDebugFileForTests();

private:
    // The bound file when the game is running, else nullptr. Binds on the first call only.
    static DebugFile* Target();

    template <class M> static void Write(const M& message, DebugFile::LogType log) {
        DebugFile* file = Target();
        if (file == nullptr) {
            return;
        }
        if constexpr (std::is_convertible_v<const M&, std::string_view>) {
            file->Log(std::string_view(message), log);
        } else {
            std::ostringstream text;
            text << message;
            file->Log(text.str(), log);
        }
    }

    static engine::Ref<DebugFile> _debugFile;
    static bool _bound;
};
