// Level generation: the type by level number, the name from the level table's words, and the
// short list kept in five slots of the save record.
#include "game/level/LevelController.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/debug/Debug.h"
#include "game/level/ListExtension.h"
#include "game/level/RandomExtension.h"
#include "game/save/SaveGameController.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Makes a level, mirrors it into the save record and rebuilds it from there. GenerateLevel picks a
// type, LoadSpecificLevel fills the current level and the record together, and GenerateLevel then
// saves. LoadLevelFromSaveData goes the other way, from the record to the current level. Room
// draws use whichever list the current level answers with, so a level has to be made or loaded
// before they can give anything but Empty.
constexpr const char* LogPrefix = "LevelController - ";

} // namespace

void LevelController::Awake() {
    ClaimInstance(this);
}

void LevelController::GenerateLevel() {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        Debug::LogError(std::string(LogPrefix) + "no save record to store a new level in");
        return;
    }
    // Levels up to 4 are tutorials and draw no roll for the type. From level 5 on the pick is
    // uniform over the named types, and nothing here excludes Tutorial from it.
    const Level::LevelType type = save->SaveGameData().CurrentLevel >= FirstLevelOfAnyType
                                      ? RandomExtension::UniformDistributionEnum<Level::LevelType>()
                                      : Level::LevelType::Tutorial;
    LoadSpecificLevel(type);
    // Saving comes last because LoadSpecificLevel changes the record in memory only.
    save->SaveGame();
}

void LevelController::LoadSpecificLevel(Level::LevelType desiredLevelType) {
    SaveGameController* save = SaveGameController::Instance();
    const AssetController* assets = AssetController::Instance();
    const Level* level = assets != nullptr ? assets->LevelAsset().Find(desiredLevelType) : nullptr;
    // Both are checked before anything is written, so a failure leaves the current level and the
    // save record as they were.
    if (save == nullptr || level == nullptr) {
        Debug::LogError(std::string(LogPrefix) + "cannot make a level of type " +
                        std::string(engine::EnumToName(desiredLevelType)));
        return;
    }
    SaveGameData& data = save->SaveGameData();
    data.LevelTypeAsInt = static_cast<int32_t>(desiredLevelType);
    // Generated once and then shared by the current level, the record and _currentLevelName; a
    // second call would roll again and could give another name.
    std::string name = GeneratedName(*level);
    _currentLevelName = name;
    _currentLevel.Setup(name, desiredLevelType,
                        std::string(_levelHintArray[static_cast<size_t>(desiredLevelType)]));
    data.LevelName = std::move(name);
    // -1 marks an unused slot. Filling them all first clears what a longer earlier list left
    // behind: a list of 3 layouts ends with slots 3 and 4 at -1, and LoadLevelFromSaveData skips
    // those.
    data.LevelAttributes.fill(-1);
    const size_t stored =
        std::min(level->AssociatedRoomTypeList.size(), SaveGameData::LevelAttributeCount);
    for (size_t i = 0; i < stored; ++i) {
        data.LevelAttributes[i] = static_cast<int32_t>(level->AssociatedRoomTypeList[i]);
    }
}

void LevelController::LoadLevelFromSaveData() {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        Debug::LogError(std::string(LogPrefix) + "no save record to load a level from");
        return;
    }
    const SaveGameData& data = save->SaveGameData();
    // The save file's own repair keeps other values out; this guards the hint lookup.
    if (data.LevelTypeAsInt < 0 ||
        data.LevelTypeAsInt >= static_cast<int32_t>(_levelHintArray.size())) {
        Debug::LogError(std::string(LogPrefix) + "no stored level to load (type " +
                        std::to_string(data.LevelTypeAsInt) + ")");
        return;
    }
    std::vector<Room::RoomType> shortList;
    shortList.reserve(SaveGameData::LevelAttributeCount);
    // Slot order is kept, so the entry that was first in the table's list is first again and stays
    // out of the draw.
    for (int32_t room : data.LevelAttributes) {
        if (room != -1) {
            shortList.push_back(static_cast<Room::RoomType>(room));
        }
    }
    _currentLevel.Setup(std::move(shortList), data.LevelName,
                        static_cast<Level::LevelType>(data.LevelTypeAsInt),
                        std::string(_levelHintArray[static_cast<size_t>(data.LevelTypeAsInt)]));
    _currentLevelName = data.LevelName;
}

Room::RoomType LevelController::RandomRoomLayoutByCurrentLevel() const {
    const std::vector<Room::RoomType>& shortList = _currentLevel.RoomTypeShortList();
    // Index 0 is never drawn, so a list needs two entries before there is anything to choose.
    // Range leaves out its upper bound: a list of 3 gives index 1 or 2.
    if (shortList.size() < 2) {
        return Room::RoomType::Empty;
    }
    const int index = engine::Random::Range(1, static_cast<int>(shortList.size()));
    return shortList[static_cast<size_t>(index)];
}

std::string
LevelController::DescriptionOfAttribute(Attribute::AttributeType desiredAttribute) const {
    const AssetController* assets = AssetController::Instance();
    const Attribute* attribute =
        assets != nullptr ? assets->AttributeAsset().Find(desiredAttribute) : nullptr;
    // A missing asset controller and a missing table entry end the same way, with a logged error
    // and an empty text.
    if (attribute == nullptr) {
        Debug::LogError(std::string(LogPrefix) + "no description of attribute " +
                        std::string(engine::EnumToName(desiredAttribute)));
        return {};
    }
    return attribute->Description;
}

std::string LevelController::GeneratedName(const Level& level) {
    // Falling back on an empty CustomName also guards the code below: the list has at least one
    // entry there, so the divisor of the chance cannot be 0.
    if (level.UseCustomName == Level::NameType::NoCustom || level.CustomName.empty()) {
        return TwoPartName(level);
    }
    if (level.UseCustomName == Level::NameType::OnlyCustom) {
        return ListExtension::GetRandomItem(level.CustomName);
    }
    // Custom names come up as often as one more first word would.
    const float chance = static_cast<float>(level.CustomName.size()) /
                         static_cast<float>(level.NamePartOne.size() + level.CustomName.size());
    // With 2 custom names and 8 first words the chance is 2 / 10 = 0.2. With no first words it is
    // 1, so a custom name is certain.
    if (RandomExtension::WeightedBool(chance)) {
        return ListExtension::GetRandomItem(level.CustomName);
    }
    // A failed roll still names the level: the welcome line and game-over title show it.
    return TwoPartName(level);
}

std::string LevelController::TwoPartName(const Level& level) {
    // An empty NamePartOne gives an empty string here, since GetRandomItem returns T{} for an
    // empty list.
    std::string name = ListExtension::GetRandomItem(level.NamePartOne);
    // The table's checks let a level with custom names go without second words.
    if (!level.NamePartTwo.empty()) {
        name += ' ';
        name += ListExtension::GetRandomItem(level.NamePartTwo);
    }
    return name;
}

template <>
void engine::ComponentRegistration<LevelController>::Describe(TypeBuilder<LevelController>&) {
}
DEEPSHOT_REGISTER(LevelController);
