// The mission table (data/tables/missions.json): one MissionData record for every mission.
#pragma once

#include "game/core/MissionData.h"
#include "game/progression/MissionController.h"

#include <map>
#include <string>

struct MissionAsset {
    std::map<MissionController::MissionType, MissionData> MissionDictionary;

    // The mission of that type; null when the table lacks it.
    const MissionData* Find(MissionController::MissionType type) const;

    // Reads and checks the text of a table file (file names it in messages): every mission present.
    // Throws engine::DataError.
    static MissionAsset Parse(const std::string& text, const std::string& file);
};
