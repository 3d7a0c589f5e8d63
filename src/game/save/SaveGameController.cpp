// Loading, digesting and saving the save file. A save builds its text on the main thread and
// the background writer replaces the file through a temporary file and a rename, so a crash
// mid-save leaves either the old or the new file, never a torn one.
#include "game/save/SaveGameController.h"

#include "engine/platform/Application.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* LogPrefix = "SaveGameController - ";

// Errors that cost the player progress reach standard error first, so that a log file that
// cannot be written (it lives in the same folder) does not hide them.
void ReportError(const std::string& message) {
    const std::string line = LogPrefix + message;
    std::fprintf(stderr, "%s\n", line.c_str());
    Debug::LogError(line);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out.append(out.empty() ? "" : ", ").append(name);
    }
    return out;
}

} // namespace

SaveGameController::SaveGameController(const SaveGameController& other)
    : engine::Component(other), _hacked(other._hacked), _savingDisabled(other._savingDisabled),
      _saveGameData(other._saveGameData) {
}

void SaveGameController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    _writer = std::make_unique<engine::BackgroundFileWriter>();
    engine::RunReport::SetProvider("save", [] {
        const SaveGameController* save = Instance();
        return nlohmann::ordered_json{{"path", FilePath()},
                                      {"hacked", save != nullptr && save->Hacked()}};
    });
    engine::RunReport::SetProvider("saveMs", [] {
        const SaveGameController* save = Instance();
        if (save == nullptr || save->_saveMs.count() == 0) {
            return nlohmann::ordered_json{{"p50", nullptr}, {"max", nullptr}};
        }
        return nlohmann::ordered_json{{"p50", save->_saveMs.Percentile(0.5)},
                                      {"max", save->_saveMs.max()}};
    });
    SaveGameFile::LoadDigest();
    LoadGame();
}

void SaveGameController::Update() {
    PollWrites();
}

void SaveGameController::OnApplicationPause(bool paused) {
    if (paused) {
        Flush();
    }
}

void SaveGameController::OnDestroy() {
    Flush();
}

std::string SaveGameController::FilePath() {
    return engine::Application::persistentDataPath() + "/" + FileName;
}

std::string SaveGameController::HashOfText(const std::string& text) {
    return SaveGameFile::HashOfText(text);
}

bool SaveGameController::SaveGame() {
    if (_hacked || _savingDisabled || _writer == nullptr) {
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    _saveGameData.Version = engine::Application::version();
    _file.Write(_saveGameData);
    _path.assign(engine::Application::persistentDataPath()).append("/").append(FileName);
    _writer->Submit(_path, _file.text());
    _saveMs.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
    return true;
}

bool SaveGameController::Flush() {
    if (_writer == nullptr) {
        return true;
    }
    const bool written = _writer->Flush();
    PollWrites();
    return written;
}

void SaveGameController::PollWrites() {
    if (_writer == nullptr) {
        return;
    }
    _writer->Poll();
    std::string error;
    uint64_t failed = 0;
    if (_writer->TakeFailure(error, failed)) {
        ReportError(failed > 1 ? error + " (" + std::to_string(failed) + " saves failed)" : error);
    }
}

void SaveGameController::LoadGame() {
    Flush(); // the file on disk must be the newest before it is read
    const std::string path = FilePath();
    _saveGameData = ::SaveGameData();
    std::string text;
    std::string error;
    switch (engine::FileSystem::ReadWhole(path, text, error)) {
    case engine::FileSystem::ReadResult::Missing:
        EraseGame();
        return;
    case engine::FileSystem::ReadResult::Failed:
        // Only the file's contents can tell a corrupt file; this one may hold good progress.
        _savingDisabled = true;
        ReportError(error + "; the save file is left as it is and this game is not saved");
        return;
    case engine::FileSystem::ReadResult::Read:
        break;
    }

    std::vector<std::string> repaired;
    ::SaveGameData record;
    const SaveGameFile::Content content = SaveGameFile::Read(text, record, repaired);
    if (content == SaveGameFile::Content::NotARecord) {
        // Kept for the player or support to recover by hand; the newest replaces an older one.
        const std::string kept = path + CorruptSuffix;
        if (std::rename(path.c_str(), kept.c_str()) != 0) {
            const int reason = errno;
            _savingDisabled = true;
            ReportError("unusable save file, and it cannot be kept as " + kept + ": " +
                        std::strerror(reason) + "; it is left as it is and this game is not saved");
            return;
        }
        ReportError("unusable save file replaced by a new record, kept as " + kept);
        EraseGame();
        return;
    }
    _saveGameData = std::move(record);
    if (content == SaveGameFile::Content::Tampered) {
        _hacked = true;
    }
    if (!repaired.empty()) {
        Debug::LogWarning(std::string(LogPrefix) +
                          "values out of range took their defaults: " + Joined(repaired));
    }
    if (_saveGameData.Version != engine::Application::version()) {
        _saveGameData.UIRateGameEnabled = true;
    }
}

void SaveGameController::EraseGame() {
    _saveGameData = ::SaveGameData();
    // Reloading after a failed write, or failing again inside the reload, would loop forever.
    if (_erasing) {
        return;
    }
    _erasing = true;
    if (SaveGame() && Flush()) {
        LoadGame();
    }
    _erasing = false;
}

template <>
void engine::ComponentRegistration<SaveGameController>::Describe(
    TypeBuilder<SaveGameController>& /*b*/) {
}
DEEPSHOT_REGISTER(SaveGameController);
