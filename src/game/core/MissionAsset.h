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

    // Reads and checks a table file: every mission present. Throws engine::DataError.
    static MissionAsset Load(const std::string& file);
};
