// Reading and checking the mission table.
#include "game/core/MissionAsset.h"

#include "game/core/TableReader.h"

// Reads the mission table into a map from mission type to record. The TableFields pairs name the
// keys, Parse reads the text through them and insists on an entry for every mission, and Find
// serves the records.
template <> struct TableFields<MissionData> {
    template <class V> static void Visit(V&& v, MissionData& r) {
        v("CurrentCounter", r.CurrentCounter);
        v("MaxCounter", r.MaxCounter);
        v("Content", r.Content);
        v("RewardType", r.RewardType);
        v("RewardAmount", r.RewardAmount);
    }
};

template <> struct TableFields<MissionAsset> {
    template <class V> static void Visit(V&& v, MissionAsset& r) {
        v("MissionDictionary", r.MissionDictionary);
    }
};

// Hands out the table's own record, not a copy: a CurrentCounter written through this pointer is
// what the next Find on the same table shows.
const MissionData* MissionAsset::Find(MissionController::MissionType type) const {
    auto it = MissionDictionary.find(type);
    return it == MissionDictionary.end() ? nullptr : &it->second;
}

MissionAsset MissionAsset::Parse(const std::string& text, const std::string& file) {
    MissionAsset table = TableReader::ReadText<MissionAsset>(text, file);
    TableReader::RequireEvery(table.MissionDictionary, file, "MissionDictionary");
    return table;
}
