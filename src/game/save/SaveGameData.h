// The one persisted record of progress and settings. Its fields, in declaration order, are the
// members of the save file in that order; HashOfContents must stay the last one.
#pragma once

#include "game/privacy/UIPrivacyController.h"
#include "game/progression/MissionController.h"
#include "game/progression/UIShop.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SaveGameData {
public:
    static constexpr size_t LevelAttributeCount = 5;
    static constexpr size_t ShopItemCount = engine::EnumCount<UIShop::ShopItemType>();
    static constexpr size_t MissionCount = engine::EnumCount<MissionController::MissionType>();
    static constexpr const char* DefaultAdsTemporarilyDisabledTimeLeft = "03/27/2001 04:13:10 PM";
    static constexpr const char* ResetLevelName = "e33";

    SaveGameData();

    // The options screen's reset: the caller zeroes the counters on screen first and saves
    // afterwards. Keeps Version, UIRateGameEnabled, UIRateGameNextShowTime, AdsDelayCounter and
    // HashOfContents.
    void ResetGame();
    // Called at each run start; no field is reset there.
    void NewGameReset() {}

    // The record as the file holds it, members in declaration order.
    nlohmann::ordered_json ToJson() const;
    // Makes json equal to ToJson(). A json that already holds a record keeps its storage, so
    // that a save during play builds nothing new.
    void WriteJson(nlohmann::ordered_json& json) const;
    // A new record with the members found in json; missing ones keep the new record's values,
    // and so do unusable or out-of-range ones, whose names are appended to repaired (may be
    // null). Throws when json is not an object.
    static SaveGameData FromJson(const nlohmann::ordered_json& json,
                                 std::vector<std::string>* repaired = nullptr);

    std::string Version;
    int32_t CurrentLevel = 1;
    int32_t Score = 0;
    int32_t HighScore = 0;
    int32_t GamePlayCounter = 0;            // main menu showings; 0 means first play
    std::vector<int32_t> GameOverScoreList; // newest first, at most 10
    float AlphaModifier = 0.0f;
    bool BackgroundMusicEnabled = true;
    bool SoundEffectsEnabled = true;
    float BackgroundMusicVolume = 0.75f; // 0 to 1
    float SoundEffectsVolume = 0.75f;    // 0 to 1
    bool VibrateEnabled = true;
    bool TutorialEnabled = true;
    std::vector<int32_t> CrossPromotionUsedPidList;
    UIPrivacyController::AgeRangeType AgeRangeType = UIPrivacyController::AgeRangeType::None;
    bool UIRateGameEnabled = true;
    int64_t UIRateGameNextShowTime = 0; // local date-time in 100 ns ticks since 1 January of year 1
    int32_t LevelTypeAsInt = -1;        // a Level::LevelType value, or -1: no level stored
    std::string LevelName;
    std::array<int32_t, LevelAttributeCount> LevelAttributes; // Room::RoomType values, unused -1
    int32_t Coin = 0;
    UIShop::ShopItemType CurrentEquippedShopItem = UIShop::ShopItemType::ShopItem1;
    std::array<bool, ShopItemCount> OwnShopItemArray; // indexed by ShopItemType
    MissionController::MissionType CurrentMissionType = MissionController::MissionType::Mission1;
    std::array<int32_t, MissionCount> MissionCounterArray;        // indexed by MissionType
    std::array<int32_t, MissionCount> MissionClaimedCounterArray; // 1 once claimed
    int32_t AdsDelayCounter = 1; // game overs still to pass before interstitials may show
    bool AdsTemporarilyDisabled = false;
    std::string AdsTemporarilyDisabledTimeLeft = DefaultAdsTemporarilyDisabledTimeLeft;
    std::string HashOfContents; // 64 lowercase hexadecimal digits, written at every save

private:
    // Calls visit(name, field) for every field in declaration order; one list for both ways.
    template <class Self, class Visit> static void VisitFields(Self& self, Visit&& visit);
    // Puts out-of-range values back to their start values (negative counters, volumes outside
    // 0 to 1, a level the game cannot build, a gun not owned, an unreadable date) and appends
    // their names to repaired. Enumerations are checked while reading.
    void RepairUnusableValues(std::vector<std::string>& repaired);
};
