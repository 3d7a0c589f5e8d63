// Owner of the live save record and of its file GameData.dat in the persistent data folder:
// loads it at creation, rewrites it whole on every save and guards it with a SHA-256 digest.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/FileSystem.h"
#include "game/core/Singleton.h"
#include "game/save/SaveGameData.h"

#include <string>

class SaveGameController : public engine::Component, public Singleton<SaveGameController> {
    DEEPSHOT_REFLECT(SaveGameController);

public:
    static constexpr const char* FileName = "GameData.dat";
    static constexpr const char* TemporarySuffix = engine::FileSystem::TemporarySuffix;
    static constexpr const char* CorruptSuffix = ".corrupt";

    void Awake() override;

    // The live record. It is replaced whole on load and erase: fetch it each time, keep no copy.
    ::SaveGameData& SaveGameData() { return _saveGameData; }
    // True once a loaded file failed its digest check; never cleared while the program runs.
    bool Hacked() const { return _hacked; }

    // Writes the whole record, replacing the file atomically. False when refused (hacked) or
    // when the write failed; a failure is logged and the next save tries again.
    bool SaveGame();
    // Reads the file into a new record; a missing, unreadable or unparsable file is replaced
    // by a new record (an unusable one is kept beside it as GameData.dat.corrupt).
    void LoadGame();
    // Replaces the record with a new one and writes it.
    void EraseGame();

    // Persistent data folder + "/GameData.dat".
    static std::string FilePath();
    // The integrity digest: SHA-256 of the text up to and including the last "HashOfContents",
    // as 64 lowercase hexadecimal digits.
    static std::string HashOfText(const std::string& text);

private:
    bool _hacked = false;
    ::SaveGameData _saveGameData;
    bool _erasing = false;
};
