// The mission chain: counter updates, moving on, the start-of-run reset and the save mirror.
// Every change is written to the save file at once; there is no batching.
#include "game/progression/MissionController.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/debug/Debug.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIGame.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace {

using MissionType = MissionController::MissionType;

// Progress lives in three places that are changed together: the current position in this
// component, CurrentCounter in the mission table and the save record. Start loads position and
// counters from the record. From then on UpdateMissionCounter advances both counter copies, writes
// the save and, when CurrentMissionDone reports the target reached, moves to the next table entry
// with its counter at 0. Later changes of position go through SetCurrent, which refuses a type the
// table lacks. The asset and save controllers are looked up on each use, and a missing one makes
// the step that needs it do nothing.
const MissionData* Entry(MissionType missionType) {
    const AssetController* assets = AssetController::Instance();
    return assets == nullptr ? nullptr : assets->MissionAsset().Find(missionType);
}

// Like Entry, but a missing entry is a set-up error of the table worth a log line.
const MissionData* RequiredEntry(MissionType missionType) {
    const MissionData* entry = Entry(missionType);
    if (entry == nullptr) {
        Debug::LogError("MissionController - the mission table has no entry for " +
                        std::string(engine::EnumToName(missionType)) + " (" +
                        std::to_string(static_cast<int32_t>(missionType)) + ")");
    }
    return entry;
}

// Points into the save controller's own record, so edits through it count at once in memory but
// reach the file only with Write.
SaveGameData* Record() {
    SaveGameController* save = SaveGameController::Instance();
    return save == nullptr ? nullptr : &save->SaveGameData();
}

void Write() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGame();
    }
}

// Only called for types the table holds, and the table holds only MissionType values.
size_t Index(MissionType missionType) {
    return static_cast<size_t>(missionType);
}

// After Mission50 this yields 50, a value with no enumerator. That is legal because the enum has a
// fixed underlying type, but the result must be looked up in the table before it is used as a
// position or index.
MissionType Next(MissionType missionType) {
    return static_cast<MissionType>(static_cast<int32_t>(missionType) + 1);
}

// A counter saturates instead of wrapping around.
int32_t SaturatingAdd(int32_t counter, int32_t amount) {
    // The sum is formed in 64 bits so that it cannot overflow before the clamp: 2147483000 + 1000
    // gives 2147484000, which is cut to 2147483647.
    const int64_t sum = static_cast<int64_t>(counter) + amount;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

void MissionController::Awake() {
    ClaimInstance(this, false);
}

void MissionController::Start() {
    // A duplicate is still waiting for its destruction at the end of the frame.
    if (Instance() != this) {
        return;
    }
    const SaveGameData* save = Record();
    if (save == nullptr) {
        return;
    }
    _currentMissionType = save->CurrentMissionType;
    UpdateAllMissionCounters();
    // Moves at most one step, since the mission moved to starts at 0. The completion flag stays
    // false here, so counting in the coming run is not blocked.
    if (CurrentMissionDone(_currentMissionType)) {
        SetToNextMissionAndResetMission();
    }
    // A chain position the table lacks is logged where it is reached.
    RequiredEntry(_currentMissionType);
}

const MissionData* MissionController::CurrentMissionData() const {
    return Entry(_currentMissionType);
}

void MissionController::UpdateMissionCounter(MissionType missionType, int32_t amount,
                                             MissionCounterType missionCounterType) {
    // Group calls pass whole lists, and this is where the elements that are not current drop out:
    // with Mission3 current, a list of Mission1 and Mission3 counts once. The second test stops
    // counting when the position has moved beyond _lastMissionType because the table goes on after
    // it.
    if (missionType != _currentMissionType || missionType > _lastMissionType ||
        _missionCompleteDuringGameplay) {
        return;
    }
    const MissionData* entry = RequiredEntry(missionType);
    SaveGameData* save = Record();
    // A mission already at its target takes no more updates. This matters at the end of the chain,
    // where the finished mission stays current and the completion flag may have been cleared
    // since.
    if (entry == nullptr || save == nullptr || entry->CurrentCounter >= entry->MaxCounter) {
        return;
    }
    int32_t& stored = save->MissionCounterArray[Index(missionType)];
    switch (missionCounterType) {
    case MissionCounterType::SetToCounter:
        entry->CurrentCounter = amount;
        stored = amount;
        break;
    case MissionCounterType::AddToCounter:
        // Each copy grows from its own value. They stay in step because Start made them equal and
        // the resets zero both.
        entry->CurrentCounter = SaturatingAdd(entry->CurrentCounter, amount);
        stored = SaturatingAdd(stored, amount);
        break;
    }
    // CurrentMissionDone writes only when it has to clamp, so an ordinary step is saved here.
    Write();
    if (CurrentMissionDone(missionType)) {
        SetToNextMissionAndResetMission();
        // Set after the move so that the rest of a group call is ignored. With Mission3 current
        // and a list of Mission3 and Mission4, finishing Mission3 makes Mission4 current, and
        // without the flag the same amount would count for it too. It is also set when there is no
        // next mission.
        _missionCompleteDuringGameplay = true;
    }
    // A chain position the table lacks is logged where it is reached.
    RequiredEntry(_currentMissionType);
    // Comes after the possible move, so the HUD is refreshed once the position and counters of
    // this call are final.
    if (UIGame* hud = UIGame::Instance()) {
        hud->UpdateMissionInfo();
        hud->FlairMissionInfo();
    }
}

// Shared body of the vector and span overloads. It can be defined in this source file because both
// uses are here.
template <class List>
void MissionController::UpdateEach(const List& missionTypes, int32_t amount,
                                   MissionCounterType type) {
    for (MissionType missionType : missionTypes) {
        UpdateMissionCounter(missionType, amount, type);
    }
}

void MissionController::UpdateMissionGroupCounter(const std::vector<MissionType>& missionTypeList,
                                                  int32_t amount,
                                                  MissionCounterType missionCounterType) {
    UpdateEach(missionTypeList, amount, missionCounterType);
}

void MissionController::UpdateMissionGroupCounter(std::span<const MissionType> missionTypeArray,
                                                  int32_t amount,
                                                  MissionCounterType missionCounterType) {
    UpdateEach(missionTypeArray, amount, missionCounterType);
}

// Judges by the stored counter, not the table's copy. Without a table entry or save record the
// answer is false, which keeps the chain where it is.
bool MissionController::CurrentMissionDone(MissionType missionType) {
    const MissionData* entry = RequiredEntry(missionType);
    SaveGameData* save = Record();
    if (entry == nullptr || save == nullptr) {
        return false;
    }
    int32_t& stored = save->MissionCounterArray[Index(missionType)];
    const int32_t counter = stored;
    // Surplus is dropped, not carried over: a stored 13 with a target of 10 becomes 10 in both
    // copies, and the result is still true. A counter exactly on target needs no write.
    if (counter > entry->MaxCounter) {
        entry->CurrentCounter = entry->MaxCounter;
        stored = entry->MaxCounter;
        Write();
    }
    return counter >= entry->MaxCounter;
}

bool MissionController::IsMissionUnclaimed() const {
    const SaveGameData* save = Record();
    if (save == nullptr) {
        return false;
    }
    // The range ends before the current mission: at Mission4, index 3, elements 0 to 2 are
    // checked, and at Mission1 the range is empty and the result false. The minimum keeps the end
    // iterator inside the array if the position lies beyond it.
    const size_t current = std::min(Index(_currentMissionType), SaveGameData::MissionCount);
    return std::any_of(save->MissionClaimedCounterArray.begin(),
                       save->MissionClaimedCounterArray.begin() + static_cast<ptrdiff_t>(current),
                       [](int32_t claimed) { return claimed == 0; });
}

void MissionController::SetCurrent(MissionType missionType) {
    SaveGameData* save = Record();
    // Both conditions are checked before anything changes, so a refusal leaves the field and the
    // record in agreement.
    if (RequiredEntry(missionType) == nullptr || save == nullptr) {
        return;
    }
    _currentMissionType = missionType;
    save->CurrentMissionType = missionType;
    Write();
}

void MissionController::SetMission(MissionType missionType) {
    SetCurrent(missionType);
}

// The next mission keeps whatever counter it has stored. At the end of the chain SetCurrent logs
// the missing entry and the position stays.
void MissionController::SetToNextMission() {
    SetCurrent(Next(_currentMissionType));
}

void MissionController::SetToNextMissionAndResetMission() {
    // Uses the silent lookup because reaching the end is normal. Without this return the move
    // would be refused and the reset below would wipe the finished last mission.
    if (Entry(Next(_currentMissionType)) == nullptr) {
        return;
    }
    // The move must come first, since ResetCurrentMission zeroes whichever mission is current when
    // it is called.
    SetToNextMission();
    ResetCurrentMission();
}

void MissionController::ResetCurrentMission() {
    const MissionData* entry = RequiredEntry(_currentMissionType);
    SaveGameData* save = Record();
    if (entry == nullptr || save == nullptr) {
        return;
    }
    entry->CurrentCounter = 0;
    save->MissionCounterArray[Index(_currentMissionType)] = 0;
    Write();
}

// The table is zeroed even without a save record. The chain position and the completion flag are
// left alone.
void MissionController::ResetAllMissions() {
    if (const AssetController* assets = AssetController::Instance()) {
        for (const auto& [missionType, entry] : assets->MissionAsset().MissionDictionary) {
            entry.CurrentCounter = 0;
        }
    }
    if (SaveGameData* save = Record()) {
        save->MissionCounterArray.fill(0);
        save->MissionClaimedCounterArray.fill(0);
        Write();
    }
}

void MissionController::ResetAllMissionsAndStartAtFirstMission() {
    ResetAllMissions();
    SetMission(MissionType::Mission1);
}

void MissionController::ResetCurrentMissionCheckOnGameplay() {
    for (MissionType missionType : _resetMissionGroupOnGameplayList) {
        if (missionType != _currentMissionType) {
            continue;
        }
        const MissionData* entry = Entry(_currentMissionType);
        // The last mission stays current after completion when no entry follows it, so a new run
        // must not erase it: 10 of 10 is kept, 6 of 10 goes back to 0. Testing for equality is
        // enough because CurrentMissionDone clamps any surplus to the target.
        const bool finishedChain = missionType == _lastMissionType && entry != nullptr &&
                                   entry->CurrentCounter == entry->MaxCounter;
        if (!finishedChain) {
            ResetCurrentMission();
        }
    }
}

void MissionController::UpdateAllMissionCounters() {
    const AssetController* assets = AssetController::Instance();
    const SaveGameData* save = Record();
    if (assets == nullptr || save == nullptr) {
        return;
    }
    for (const auto& [missionType, entry] : assets->MissionAsset().MissionDictionary) {
        entry.CurrentCounter = save->MissionCounterArray[Index(missionType)];
    }
}

template <>
void engine::ComponentRegistration<MissionController>::Describe(TypeBuilder<MissionController>& b) {
    // The current mission and the completion flag are not described here: Start takes the first
    // from the save, and the second begins as false.
    b.Field("_lastMissionType", &MissionController::_lastMissionType)
        .Field("_resetMissionGroupOnGameplayList",
               &MissionController::_resetMissionGroupOnGameplayList)
        .Field("_scoreMissionTypeGroupList", &MissionController::_scoreMissionTypeGroupList);
}
DEEPSHOT_REGISTER(MissionController);
