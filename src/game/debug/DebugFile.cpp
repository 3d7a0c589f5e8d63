// Writing and trimming Debug.dat. Every call reads the whole file: it stays a handful of lines,
// and logging is meant for test builds.
#include "game/debug/DebugFile.h"

#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

std::string_view Marker(DebugFile::LogType log) {
    switch (log) {
    case DebugFile::LogType::Log:
        return " - Log: ";
    case DebugFile::LogType::LogWarning:
        return " - LogWarning: ";
    case DebugFile::LogType::LogError:
        return " - LogError: ";
    case DebugFile::LogType::LogException:
        return " - LogException: ";
    }
    return {};
}

// Lines as the platform's whole-file reader sees them: "\r\n", "\n" and "\r" all end a line,
// and a final line break does not start another line.
std::vector<std::string> ReadAllLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::string DebugFile::FilePath() {
    return engine::Application::persistentDataPath() + "/" + FileName;
}

std::string DebugFile::TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[64];
    std::snprintf(text, sizeof(text), "%02d/%02d/%04d %d:%02d:%02d %s", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                  local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

void DebugFile::Log(std::string_view message, LogType log) {
    if (!enabled()) {
        return;
    }
    const std::string path = FilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        std::ofstream create(path, std::ios::binary | std::ios::app);
    }
    if (!std::filesystem::exists(path, error)) {
        std::cerr << MissingFileMessage << std::endl;
        return;
    }

    std::string entry;
    const std::string_view marker = Marker(log);
    if (!marker.empty()) {
        entry.append(TimeStamp()).append(marker).append(message);
    }

    // Keeping lines 1.._maxMessages drops the oldest and leaves room for the new entry.
    const std::vector<std::string> lines = ReadAllLines(path);
    if (static_cast<int64_t>(lines.size()) >= _maxMessages) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int64_t i = 1; i <= _maxMessages && i < static_cast<int64_t>(lines.size()); ++i) {
            out << lines[static_cast<size_t>(i)] << '\n';
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << entry << '\n';
}

template <> void engine::ComponentRegistration<DebugFile>::Describe(TypeBuilder<DebugFile>& b) {
    b.Field("_maxMessages", &DebugFile::_maxMessages);
}
DEEPSHOT_REGISTER(DebugFile);
