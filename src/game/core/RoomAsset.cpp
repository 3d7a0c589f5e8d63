// Reading and checking the room layout table.
#include "game/core/RoomAsset.h"

#include "game/core/TableReader.h"

namespace {

// Ledge shapes are values 0-9; floating shapes follow from 10.
constexpr int32_t FirstFloatingShape = 10;

// Compares the enum's number, so the order of LedgeType matters: 9 is still a ledge shape, 10 the
// first floating one. A new ledge shape put in before 10 would shift this border.
bool IsFloatingShape(RoomPlatform::LedgeType type) {
    return static_cast<int32_t>(type) >= FirstFloatingShape;
}

} // namespace

template <> struct TableFields<RoomAsset::RoomDetail> {
    template <class V> static void Visit(V&& v, RoomAsset::RoomDetail& r) {
        v("PoolType", r.PoolType);
        v("LedgePlatformType", r.LedgePlatformType);
        v("FloatingPlatformType", r.FloatingPlatformType);
        v("EnemyType", r.EnemyType);
        v("Position", r.Position);
        v("MinimumDifficultyType", r.MinimumDifficultyType);
        v("SpawnChance", r.SpawnChance);
    }
};

template <> struct TableFields<RoomAsset> {
    template <class V> static void Visit(V&& v, RoomAsset& r) {
        v("RoomLayoutDictionary", r.RoomLayoutDictionary);
    }
};

// Null and an empty list differ: null means the table has no entry for the type, an empty list is
// a layout that places nothing, as for Empty.
const std::vector<RoomAsset::RoomDetail>* RoomAsset::Find(Room::RoomType type) const {
    auto it = RoomLayoutDictionary.find(type);
    return it == RoomLayoutDictionary.end() ? nullptr : &it->second;
}

RoomAsset RoomAsset::Parse(const std::string& text, const std::string& file) {
    RoomAsset table = TableReader::ReadText<RoomAsset>(text, file);
    const std::string field = "RoomLayoutDictionary";
    // The only layout whose presence is demanded here. Other types may be absent, so a caller of
    // Find has to be ready for null.
    TableReader::Require(table.RoomLayoutDictionary, Room::RoomType::MostlyEmpty, file, field,
                         "missing: the first run's second room uses it");
    for (const auto& [type, details] : table.RoomLayoutDictionary) {
        const std::string key = TableReader::EntryKey(field, type);
        // This value may appear as a room type elsewhere, but as a key it would give a layout to
        // something that is only a request to draw one.
        if (type == Room::RoomType::RandomByDifficulty) {
            throw engine::DataError(file, key, "stands for a drawn layout and has none itself");
        }
        // An Empty entry may be left out or be present with no objects; a single object in it is
        // refused.
        if (type == Room::RoomType::Empty && !details.empty()) {
            throw engine::DataError(file, key, "an Empty room places nothing");
        }
        for (size_t i = 0; i < details.size(); ++i) {
            const RoomDetail& d = details[i];
            // The index counts from 0, so a fault in the third object of a layout is reported with
            // "[2]".
            const std::string at = key + "[" + std::to_string(i) + "]";
            // PoolType picks which shape field counts. A ledge is judged by LedgePlatformType
            // alone, and its FloatingPlatformType is not looked at. Objects of other pools pass
            // both tests whatever their shape fields hold.
            if (d.PoolType == PoolController::PoolType::PlatformLedge &&
                IsFloatingShape(d.LedgePlatformType)) {
                throw engine::DataError(file, at + ".LedgePlatformType",
                                        "a ledge needs a ledge shape (values 0 to 9)");
            }
            // The mirror case: shape 9 is refused here and 10 accepted, while LedgePlatformType is
            // ignored.
            if (d.PoolType == PoolController::PoolType::PlatformFloating &&
                !IsFloatingShape(d.FloatingPlatformType)) {
                throw engine::DataError(
                    file, at + ".FloatingPlatformType",
                    "a floating platform needs a floating shape (values 10 to 16)");
            }
        }
    }
    return table;
}
