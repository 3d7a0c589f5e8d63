// Owner of the live save record and of its file GameData.dat in the persistent data folder:
// loads it at creation, hands the whole record to a background writer on every save and guards
// it with a SHA-256 digest.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Histogram.h"
#include "game/core/Singleton.h"
#include "game/save/SaveGameData.h"
#include "game/save/SaveGameFile.h"

#include <memory>
#include <string>

class SaveGameController : public engine::Component, public Singleton<SaveGameController> {
    DEEPSHOT_REFLECT(SaveGameController);

public:
    static constexpr const char* FileName = "GameData.dat";
    static constexpr const char* TemporarySuffix = engine::FileSystem::TemporarySuffix;
    static constexpr const char* CorruptSuffix = ".corrupt";

    SaveGameController() = default;
    // A copy (Instantiate) takes the record and its flags; buffers and writer are its own.
    SaveGameController(const SaveGameController& other);
    SaveGameController& operator=(const SaveGameController&) = delete;

    void Awake() override;
    // Passes on a save the writer could not take at once; logs the writes that failed since the
    // last frame.
    void Update() override;
    // Going to the background: the process may be killed there, so the writer is waited for.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // The live record. It is replaced whole on load and erase: fetch it each time, keep no copy.
    ::SaveGameData& SaveGameData() { return _saveGameData; }
    // True once a loaded file failed its digest check; never cleared while the program runs.
    bool Hacked() const { return _hacked; }
    // True when the file exists but could not be read (or kept aside): nothing is saved over it
    // while the program runs.
    bool SavingDisabled() const { return _savingDisabled; }

    // Serialises the record on this thread and hands the text to the background writer, which
    // replaces the file atomically. False when refused (hacked, or saving disabled). A failed
    // write is logged when it is found (next frame, or Flush) and the next save tries again.
    bool SaveGame();
    // Waits for the writer to finish every save handed over and logs any failure. True when the
    // newest write succeeded.
    bool Flush();
    // Reads the file into a new record. A missing file is replaced by a new record; a file that
    // is not a record is kept beside it as GameData.dat.corrupt and replaced by a new record; a
    // file that cannot be read is left alone and saving is disabled.
    void LoadGame();
    // Replaces the record with a new one and writes it.
    void EraseGame();

    // Persistent data folder + "/GameData.dat".
    static std::string FilePath();
    // The integrity digest (SaveGameFile::HashOfText).
    static std::string HashOfText(const std::string& text);

private:
    // Passes on a kept-back save and logs the writer's failures since the last call.
    void PollWrites();

    bool _hacked = false;
    bool _savingDisabled = false;
    ::SaveGameData _saveGameData;
    bool _erasing = false;
    SaveGameFile _file;
    std::string _path;
    engine::Histogram _saveMs; // the main thread's part of each save
    std::unique_ptr<engine::BackgroundFileWriter>
        _writer; // the instance's only; null in a duplicate
};
