// Loading, digesting and writing the save file. The file is replaced through a temporary file
// and a rename, so a crash mid-save leaves either the old or the new file, never a torn one.
#include "game/save/SaveGameController.h"

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"
#include "game/util/StringExtension.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr const char* HashMemberName = "HashOfContents";
constexpr const char* LogPrefix = "SaveGameController - ";

std::string Serialise(const SaveGameData& data) {
    return data.ToJson().dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        throw std::runtime_error(std::string("cannot open the file: ") + std::strerror(errno));
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        throw std::runtime_error(std::string("cannot read the file: ") + std::strerror(errno));
    }
    return text;
}

std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

} // namespace

void SaveGameController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    engine::RunReport::SetProvider("save", [] {
        const SaveGameController* save = Instance();
        return nlohmann::ordered_json{{"path", FilePath()},
                                      {"hacked", save != nullptr && save->Hacked()}};
    });
    LoadGame();
}

std::string SaveGameController::FilePath() {
    return engine::Application::persistentDataPath() + "/" + FileName;
}

std::string SaveGameController::HashOfText(const std::string& text) {
    const std::string covered = StringExtension::RemoveEverythingAfterLast(text, HashMemberName);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(covered.data(), covered.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(Hex[digest[i] >> 4]);
        out.push_back(Hex[digest[i] & 0x0f]);
    }
    return out;
}

bool SaveGameController::SaveGame() {
    if (_hacked) {
        return false;
    }
    _saveGameData.Version = engine::Application::version();
    // The text still holds the previous digest, but only after the covered prefix.
    _saveGameData.HashOfContents = HashOfText(Serialise(_saveGameData));
    std::string error;
    if (!engine::FileSystem::ReplaceAtomically(FilePath(), Serialise(_saveGameData), error)) {
        Debug::LogError(LogPrefix + error);
        return false;
    }
    return true;
}

void SaveGameController::LoadGame() {
    const std::string path = FilePath();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        EraseGame();
        return;
    }
    try {
        _saveGameData = ::SaveGameData();
        const std::string text = ReadWholeFile(path);
        const std::string digest = HashOfText(text);
        _saveGameData = ::SaveGameData::FromJson(nlohmann::ordered_json::parse(text));
        if (_saveGameData.HashOfContents != digest) {
            _hacked = true;
        }
        if (_saveGameData.Version != engine::Application::version()) {
            _saveGameData.UIRateGameEnabled = true;
        }
    } catch (const std::exception& e) {
        // Kept for the player or support to recover by hand; the newest replaces an older one.
        const std::string kept = path + CorruptSuffix;
        if (std::rename(path.c_str(), kept.c_str()) != 0) {
            Debug::LogError(LogPrefix + ErrnoText("cannot keep", kept));
        }
        Debug::LogError(std::string(LogPrefix) +
                        "unusable save file replaced by a new record, kept as " + kept + ": " +
                        e.what());
        EraseGame();
    }
}

void SaveGameController::EraseGame() {
    _saveGameData = ::SaveGameData();
    // Reloading after a failed write, or failing again inside the reload, would loop forever.
    if (_erasing) {
        return;
    }
    _erasing = true;
    if (SaveGame()) {
        LoadGame();
    }
    _erasing = false;
}

template <>
void engine::ComponentRegistration<SaveGameController>::Describe(
    TypeBuilder<SaveGameController>& /*b*/) {
}
DEEPSHOT_REGISTER(SaveGameController);
