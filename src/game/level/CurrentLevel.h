// The level being played: its type, name, hint and the room layouts its shaft is built from.
// One instance lives in LevelController and is set up again, never replaced, for each level.
#pragma once

#include "game/core/Level.h"
#include "game/level/Room.h"

#include <string>
#include <vector>

class CurrentLevel {
public:
    // A new level: its short list is the level table's own list for typeOfLevel, looked up in
    // the tables each time, so no copy is kept and nothing points into them.
    void Setup(std::string levelName, Level::LevelType typeOfLevel, std::string hint);
    // A stored level: the list rebuilt from the save record becomes this level's own.
    void Setup(std::vector<Room::RoomType>&& legalRoomTypeList, std::string levelName,
               Level::LevelType typeOfLevel, std::string hint);

    // The level's room layouts; the first entry is never drawn. Empty until a level is set up,
    // and for a table level whose tables are gone.
    const std::vector<Room::RoomType>& RoomTypeShortList() const;

    Level::LevelType LevelType = Level::LevelType::Simple;
    std::string Name;
    std::string Hint;

private:
    // Set when the short list is the table's entry for LevelType rather than _ownRoomTypeList.
    bool _roomTypeListFromTable = false;
    std::vector<Room::RoomType> _ownRoomTypeList;
};
