// Loading, digesting and writing the save file. The file is replaced through a temporary file
// and a rename, so a crash mid-save leaves either the old or the new file, never a torn one.
#include "game/save/SaveGameController.h"

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace {

constexpr const char* HashMemberName = "HashOfContents";
constexpr const char* LogPrefix = "SaveGameController - ";

using Json = nlohmann::ordered_json;

// The file's text, built where the last save built it: the record's JSON tree, the buffer and
// the writer stay from one save to the next, so that a save during play (a mission counter)
// allocates nothing. The text is what dump(4) with replaced invalid UTF-8 gives.
struct SaveText {
    Json tree;
    std::string text;
    std::string path;
    nlohmann::detail::serializer<Json> writer{nlohmann::detail::output_adapter<char>(text), ' ',
                                              Json::error_handler_t::replace};

    SaveText() { text.reserve(16 * 1024); }
    const std::string& Of(const SaveGameData& data) {
        data.WriteJson(tree);
        text.clear();
        writer.dump(tree, true, false, 4);
        return text;
    }
};

SaveText& Text() {
    static SaveText text;
    return text;
}

// The SHA-256 of text up to and including the last member name HashOfContents (all of text
// without one), as lowercase hexadecimal, written over out.
void DigestInto(std::string_view text, std::string& out) {
    const std::string_view name = HashMemberName;
    const size_t at = text.rfind(name);
    const std::string_view covered =
        at == std::string_view::npos || at == 0 ? text : text.substr(0, at + name.size());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(covered.data(), covered.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    out.resize(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = Hex[digest[i] >> 4];
        out[2 * i + 1] = Hex[digest[i] & 0x0f];
    }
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
    std::string out;
    DigestInto(text, out);
    return out;
}

bool SaveGameController::SaveGame() {
    if (_hacked) {
        return false;
    }
    _saveGameData.Version = engine::Application::version();
    SaveText& save = Text();
    // The text still holds the previous digest, but only after the covered prefix.
    DigestInto(save.Of(_saveGameData), _saveGameData.HashOfContents);
    save.path.assign(engine::Application::persistentDataPath()).append("/").append(FileName);
    std::string error;
    if (!engine::FileSystem::ReplaceAtomically(save.path, save.Of(_saveGameData), error)) {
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
