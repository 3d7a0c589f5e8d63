// Setting up the current level from a level table record or from the save record.
#include "game/level/CurrentLevel.h"

#include "game/core/AssetController.h"

#include <utility>

// Holds what identifies the level in play and answers which room layouts belong to it. Each Setup
// overload also records where that list comes from: a table level keeps just its type and has
// RoomTypeShortList look the list up on each call, while a stored level owns the list moved into
// it.
void CurrentLevel::Setup(std::string levelName, Level::LevelType typeOfLevel, std::string hint) {
    _roomTypeListFromTable = true;
    _ownRoomTypeList.clear();
    Name = std::move(levelName);
    LevelType = typeOfLevel;
    Hint = std::move(hint);
}

void CurrentLevel::Setup(std::vector<Room::RoomType>&& legalRoomTypeList, std::string levelName,
                         Level::LevelType typeOfLevel, std::string hint) {
    _roomTypeListFromTable = false;
    _ownRoomTypeList = std::move(legalRoomTypeList);
    Name = std::move(levelName);
    LevelType = typeOfLevel;
    Hint = std::move(hint);
}

const std::vector<Room::RoomType>& CurrentLevel::RoomTypeShortList() const {
    if (!_roomTypeListFromTable) {
        return _ownRoomTypeList;
    }
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<Room::RoomType> None;
    const AssetController* assets = AssetController::Instance();
    const Level* level = assets != nullptr ? assets->LevelAsset().Find(LevelType) : nullptr;
    return level != nullptr ? level->AssociatedRoomTypeList : None;
}
