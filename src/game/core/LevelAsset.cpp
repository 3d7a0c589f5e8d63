// Reading and checking the level table.
#include "game/core/LevelAsset.h"

#include "game/core/TableReader.h"

// Turns the text of the level table into a checked LevelAsset. The two TableFields specialisations
// pair each key with the field it fills, and TableReader::ReadText is called with the table type
// to build the records. Parse then walks the finished map and throws on the first record that
// breaks a rule, so a caller gets a whole table or none. Find looks records up afterwards.
template <> struct TableFields<Level> {
    template <class V> static void Visit(V&& v, Level& r) {
        v("AssociatedRoomTypeList", r.AssociatedRoomTypeList);
        v("UseCustomName", r.UseCustomName);
        v("NamePartOne", r.NamePartOne);
        v("NamePartTwo", r.NamePartTwo);
        v("CustomName", r.CustomName);
    }
};

template <> struct TableFields<LevelAsset> {
    template <class V> static void Visit(V&& v, LevelAsset& r) {
        v("LevelDictionary", r.LevelDictionary);
    }
};

// The pointer leads into the map itself and not to a copy, so it must not outlive this table.
// Other entries can be added without moving it, as std::map keeps its nodes in place.
const Level* LevelAsset::Find(Level::LevelType type) const {
    auto it = LevelDictionary.find(type);
    return it == LevelDictionary.end() ? nullptr : &it->second;
}

LevelAsset LevelAsset::Parse(const std::string& text, const std::string& file) {
    LevelAsset table = TableReader::ReadText<LevelAsset>(text, file);
    TableReader::RequireEvery(table.LevelDictionary, file, "LevelDictionary");
    for (const auto& [type, level] : table.LevelDictionary) {
        const std::string key = TableReader::EntryKey("LevelDictionary", type);
        const auto& rooms = level.AssociatedRoomTypeList;
        // The first entry is never drawn, and the save record keeps five slots.
        if (rooms.size() < 2 || rooms.size() > 5) {
            throw engine::DataError(file, key + ".AssociatedRoomTypeList",
                                    "needs 2 to 5 room types (the first is never drawn)");
        }
        // Starts at 0 on purpose: the first layout is held to this rule too, even though it is
        // never drawn.
        for (size_t i = 0; i < rooms.size(); ++i) {
            if (rooms[i] == Room::RoomType::RandomByDifficulty) {
                throw engine::DataError(file,
                                        key + ".AssociatedRoomTypeList[" + std::to_string(i) + "]",
                                        "RandomByDifficulty is not a layout");
            }
        }
        // Without custom names a name is always made of one word of each part list.
        if (level.UseCustomName == Level::NameType::NoCustom || level.CustomName.empty()) {
            // Records marked IncludesCustom or OnlyCustom also get here when their CustomName list
            // is empty, so they then need both part lists.
            if (level.NamePartOne.empty()) {
                throw engine::DataError(file, key + ".NamePartOne",
                                        "names are drawn from it; it must not be empty");
            }
            if (level.NamePartTwo.empty()) {
                throw engine::DataError(file, key + ".NamePartTwo",
                                        "names are drawn from it; it must not be empty");
            }
        }
    }
    return table;
}
