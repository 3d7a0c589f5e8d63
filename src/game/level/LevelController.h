// Makes, stores and reloads the level a run is played on, and draws room layouts from it.
// The level stays in the save record until a run clears it, so it survives failed runs and
// restarts of the program.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Attribute.h"
#include "game/core/Level.h"
#include "game/core/Singleton.h"
#include "game/level/CurrentLevel.h"
#include "game/level/Room.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class LevelController : public engine::Component, public Singleton<LevelController> {
    DEEPSHOT_REFLECT(LevelController);

public:
    // Levels below this number are always tutorials.
    static constexpr int32_t FirstLevelOfAnyType = 5;

    void Awake() override;

    // The one current level; it is set up again in place, so callers may keep the reference.
    const CurrentLevel& TheCurrentLevel() const { return _currentLevel; }

    // Makes a new level for SaveGameData.CurrentLevel, stores it and saves the file.
    void GenerateLevel();
    // Makes a level of that type and stores it in the save record without saving the file.
    void LoadSpecificLevel(Level::LevelType desiredLevelType);
    // Rebuilds the current level from the stored one; left as it is when none can be loaded.
    void LoadLevelFromSaveData();
    // A layout from the short list, never its first entry; Empty (no roll) before any level.
    Room::RoomType RandomRoomLayoutByCurrentLevel() const;
    // The attribute table's text; empty when the table lacks it.
    std::string DescriptionOfAttribute(Attribute::AttributeType desiredAttribute) const;

private:
    static std::string GeneratedName(const Level& level);
    static std::string TwoPartName(const Level& level);

    // Indexed by Level::LevelType value.
    static constexpr std::array<std::string_view, 5> _levelHintArray = {
        "Get Ready!", "Stronger Enemies", "More Spikes", "Verticality!", "Get Ready!"};
    static_assert(_levelHintArray.size() == engine::EnumCount<Level::LevelType>());

    CurrentLevel _currentLevel;
    std::string _currentLevelName;
};
