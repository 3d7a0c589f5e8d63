// A record of the mission table: the goal, its target and its reward, plus the live counter.
// Plain data; the table is read-only except for CurrentCounter.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string>

struct MissionData {
    enum class MissionRewardType : int32_t { Coin, Custom };

    // The one value that changes while the game runs: the mission controller mirrors the save
    // record into it, so it stays writable through the table's read-only references.
    mutable int32_t CurrentCounter = 0;
    int32_t MaxCounter = 0; // the mission is done when the counter reaches it
    std::string Content;    // the goal as the HUD and the board show it
    MissionRewardType RewardType = MissionRewardType::Coin;
    int32_t RewardAmount = 0; // coins, for a Coin reward
};

DEEPSHOT_ENUM_NAMES(MissionData::MissionRewardType, {MissionData::MissionRewardType::Coin, "Coin"},
                    {MissionData::MissionRewardType::Custom, "Custom"});
