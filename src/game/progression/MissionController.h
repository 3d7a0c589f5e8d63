// The chain of missions Mission1 to Mission50, of which one is current: advances its counter,
// moves on when the target is reached, mirrors every change into the save record and writes it.
// Lives in the game scene only (singleton, not kept across scene loads).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/core/Singleton.h"

#include <cstdint>
#include <span>
#include <vector>

struct MissionData;

class MissionController : public engine::Component, public Singleton<MissionController> {
    DEEPSHOT_REFLECT(MissionController);

public:
    // The value is the mission's place in the chain and its index in the save arrays.
    enum class MissionType : int32_t {
        Mission1,
        Mission2,
        Mission3,
        Mission4,
        Mission5,
        Mission6,
        Mission7,
        Mission8,
        Mission9,
        Mission10,
        Mission11,
        Mission12,
        Mission13,
        Mission14,
        Mission15,
        Mission16,
        Mission17,
        Mission18,
        Mission19,
        Mission20,
        Mission21,
        Mission22,
        Mission23,
        Mission24,
        Mission25,
        Mission26,
        Mission27,
        Mission28,
        Mission29,
        Mission30,
        Mission31,
        Mission32,
        Mission33,
        Mission34,
        Mission35,
        Mission36,
        Mission37,
        Mission38,
        Mission39,
        Mission40,
        Mission41,
        Mission42,
        Mission43,
        Mission44,
        Mission45,
        Mission46,
        Mission47,
        Mission48,
        Mission49,
        Mission50,
    };

    enum class MissionCounterType : int32_t {
        AddToCounter, // add the amount to the counter
        SetToCounter, // replace the counter by the amount
    };

    // Singleton rule (not kept alive across scene loads).
    void Awake() override;
    // Start-up: takes the chain position and the counters from the save record, and moves on
    // when the stored counter of the current mission already reaches its target.
    void Start() override;

    MissionType LastMissionType() const { return _lastMissionType; }
    MissionType CurrentMissionType() const { return _currentMissionType; }
    // The table entry of the current mission, looked up in the tables each time; null only when
    // the table lacks it.
    const MissionData* CurrentMissionData() const;
    // Set when a mission was finished during the run; freezes every counter until cleared.
    bool MissionCompleteDuringGameplay() const { return _missionCompleteDuringGameplay; }
    const std::vector<MissionType>& ResetMissionGroupOnGameplayList() const {
        return _resetMissionGroupOnGameplayList;
    }
    const std::vector<MissionType>& ScoreMissionTypeGroupList() const {
        return _scoreMissionTypeGroupList;
    }

    // Moves the counter of the current mission only; writes the save file and refreshes and
    // flashes the HUD's mission line on every change.
    void UpdateMissionCounter(MissionType missionType, int32_t amount,
                              MissionCounterType missionCounterType);
    // UpdateMissionCounter for each element, in order.
    void UpdateMissionGroupCounter(const std::vector<MissionType>& missionTypeList, int32_t amount,
                                   MissionCounterType missionCounterType);
    void UpdateMissionGroupCounter(std::span<const MissionType> missionTypeArray, int32_t amount,
                                   MissionCounterType missionCounterType);

    // True once the stored counter reaches the target; a counter above it is clamped and saved.
    bool CurrentMissionDone(MissionType missionType);
    // True when a mission before the current one has not had its reward claimed.
    bool IsMissionUnclaimed() const;

    void SetMission(MissionType missionType);
    void SetToNextMission();
    // Moves on to the next mission with its counter at 0; at the end of the chain does nothing.
    void SetToNextMissionAndResetMission();

    void ResetCurrentMission();
    // Zeroes every counter and every claimed flag.
    void ResetAllMissions();
    void ResetAllMissionsAndStartAtFirstMission();
    // Start of a run: the current mission restarts from 0 if it is in the reset list, unless it
    // is the finished last mission.
    void ResetCurrentMissionCheckOnGameplay();
    void ResetMissionCompleteDuringGameplay() { _missionCompleteDuringGameplay = false; }
    // Copies every stored counter into the mission table.
    void UpdateAllMissionCounters();

private:
    template <class List>
    void UpdateEach(const List& missionTypes, int32_t amount, MissionCounterType type);
    // Makes missionType current in the field and the save record.
    void SetCurrent(MissionType missionType);

    MissionType _lastMissionType = MissionType::Mission50;
    MissionType _currentMissionType = MissionType::Mission1;
    bool _missionCompleteDuringGameplay = false;
    std::vector<MissionType> _resetMissionGroupOnGameplayList;
    std::vector<MissionType> _scoreMissionTypeGroupList;
};

DEEPSHOT_ENUM_NAMES(MissionController::MissionType,
                    {MissionController::MissionType::Mission1, "Mission1"},
                    {MissionController::MissionType::Mission2, "Mission2"},
                    {MissionController::MissionType::Mission3, "Mission3"},
                    {MissionController::MissionType::Mission4, "Mission4"},
                    {MissionController::MissionType::Mission5, "Mission5"},
                    {MissionController::MissionType::Mission6, "Mission6"},
                    {MissionController::MissionType::Mission7, "Mission7"},
                    {MissionController::MissionType::Mission8, "Mission8"},
                    {MissionController::MissionType::Mission9, "Mission9"},
                    {MissionController::MissionType::Mission10, "Mission10"},
                    {MissionController::MissionType::Mission11, "Mission11"},
                    {MissionController::MissionType::Mission12, "Mission12"},
                    {MissionController::MissionType::Mission13, "Mission13"},
                    {MissionController::MissionType::Mission14, "Mission14"},
                    {MissionController::MissionType::Mission15, "Mission15"},
                    {MissionController::MissionType::Mission16, "Mission16"},
                    {MissionController::MissionType::Mission17, "Mission17"},
                    {MissionController::MissionType::Mission18, "Mission18"},
                    {MissionController::MissionType::Mission19, "Mission19"},
                    {MissionController::MissionType::Mission20, "Mission20"},
                    {MissionController::MissionType::Mission21, "Mission21"},
                    {MissionController::MissionType::Mission22, "Mission22"},
                    {MissionController::MissionType::Mission23, "Mission23"},
                    {MissionController::MissionType::Mission24, "Mission24"},
                    {MissionController::MissionType::Mission25, "Mission25"},
                    {MissionController::MissionType::Mission26, "Mission26"},
                    {MissionController::MissionType::Mission27, "Mission27"},
                    {MissionController::MissionType::Mission28, "Mission28"},
                    {MissionController::MissionType::Mission29, "Mission29"},
                    {MissionController::MissionType::Mission30, "Mission30"},
                    {MissionController::MissionType::Mission31, "Mission31"},
                    {MissionController::MissionType::Mission32, "Mission32"},
                    {MissionController::MissionType::Mission33, "Mission33"},
                    {MissionController::MissionType::Mission34, "Mission34"},
                    {MissionController::MissionType::Mission35, "Mission35"},
                    {MissionController::MissionType::Mission36, "Mission36"},
                    {MissionController::MissionType::Mission37, "Mission37"},
                    {MissionController::MissionType::Mission38, "Mission38"},
                    {MissionController::MissionType::Mission39, "Mission39"},
                    {MissionController::MissionType::Mission40, "Mission40"},
                    {MissionController::MissionType::Mission41, "Mission41"},
                    {MissionController::MissionType::Mission42, "Mission42"},
                    {MissionController::MissionType::Mission43, "Mission43"},
                    {MissionController::MissionType::Mission44, "Mission44"},
                    {MissionController::MissionType::Mission45, "Mission45"},
                    {MissionController::MissionType::Mission46, "Mission46"},
                    {MissionController::MissionType::Mission47, "Mission47"},
                    {MissionController::MissionType::Mission48, "Mission48"},
                    {MissionController::MissionType::Mission49, "Mission49"},
                    {MissionController::MissionType::Mission50, "Mission50"});
DEEPSHOT_ENUM_NAMES(MissionController::MissionCounterType,
                    {MissionController::MissionCounterType::AddToCounter, "AddToCounter"},
                    {MissionController::MissionCounterType::SetToCounter, "SetToCounter"});
