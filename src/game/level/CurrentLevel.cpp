// Setting up the current level from a level table record or from the save record.
#include "game/level/CurrentLevel.h"

#include <utility>

void CurrentLevel::Setup(const std::vector<Room::RoomType>& legalRoomTypeList,
                         std::string levelName, Level::LevelType typeOfLevel, std::string hint) {
    _tableRoomTypeList = &legalRoomTypeList;
    _ownRoomTypeList.clear();
    Name = std::move(levelName);
    LevelType = typeOfLevel;
    Hint = std::move(hint);
}

void CurrentLevel::Setup(std::vector<Room::RoomType>&& legalRoomTypeList, std::string levelName,
                         Level::LevelType typeOfLevel, std::string hint) {
    _tableRoomTypeList = nullptr;
    _ownRoomTypeList = std::move(legalRoomTypeList);
    Name = std::move(levelName);
    LevelType = typeOfLevel;
    Hint = std::move(hint);
}
