// The level being played: its type, name, hint and the room layouts its shaft is built from.
// One instance lives in LevelController and is set up again, never replaced, for each level.
#pragma once

#include "game/core/Level.h"
#include "game/level/Room.h"

#include <string>
#include <vector>

class CurrentLevel {
public:
    // A new level: keeps a reference to the level table's own list, which lives as long as the
    // tables and is never changed.
    void Setup(const std::vector<Room::RoomType>& legalRoomTypeList, std::string levelName,
               Level::LevelType typeOfLevel, std::string hint);
    // A stored level: the list rebuilt from the save record becomes this level's own.
    void Setup(std::vector<Room::RoomType>&& legalRoomTypeList, std::string levelName,
               Level::LevelType typeOfLevel, std::string hint);

    // The level's room layouts; the first entry is never drawn. Empty until a level is set up.
    const std::vector<Room::RoomType>& RoomTypeShortList() const {
        return _tableRoomTypeList != nullptr ? *_tableRoomTypeList : _ownRoomTypeList;
    }

    Level::LevelType LevelType = Level::LevelType::Simple;
    std::string Name;
    std::string Hint;

private:
    // Null unless the list is the table's; a copied CurrentLevel then shares it too.
    const std::vector<Room::RoomType>* _tableRoomTypeList = nullptr;
    std::vector<Room::RoomType> _ownRoomTypeList;
};
