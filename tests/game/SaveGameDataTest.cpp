// The record on its own: start values, the reset action and what it keeps.
#include "game/save/SaveGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Every field away from its start value.
SaveGameData PlayedRecord() {
    // Tests below depend on each value differing from a new record: a field that ResetGame misses
    // would otherwise look reset.
    SaveGameData d;
    d.Version = "9.9.9";
    d.CurrentLevel = 12;
    d.Score = 340;
    d.HighScore = 900;
    d.GamePlayCounter = 31;
    d.GameOverScoreList = {340, 120, 900};
    d.AlphaModifier = 0.4f;
    d.BackgroundMusicEnabled = false;
    d.SoundEffectsEnabled = false;
    d.BackgroundMusicVolume = 0.1f;
    d.SoundEffectsVolume = 0.2f;
    d.VibrateEnabled = false;
    d.TutorialEnabled = false;
    d.CrossPromotionUsedPidList = {7, 8};
    d.AgeRangeType = UIPrivacyController::AgeRangeType::ThirteenToSeventeen;
    d.UIRateGameEnabled = false;
    d.UIRateGameNextShowTime = 638000000000000000;
    d.LevelTypeAsInt = 2;
    d.LevelName = "Cold Pit";
    d.LevelAttributes = {2, 3, 4, -1, -1};
    d.Coin = 5000;
    d.CurrentEquippedShopItem = UIShop::ShopItemType::ShopItem7;
    // Slot 0 is owned from the start, so setting that one would change nothing; slot 6 does.
    d.OwnShopItemArray[6] = true;
    d.CurrentMissionType = MissionController::MissionType::Mission9;
    d.MissionCounterArray[8] = 77;
    d.MissionClaimedCounterArray[3] = 1;
    // A new record holds 1 here, so 0 is the changed value.
    d.AdsDelayCounter = 0;
    d.AdsTemporarilyDisabled = true;
    d.AdsTemporarilyDisabledTimeLeft = "01/02/2026 10:00:00 AM";
    d.HashOfContents = std::string(64, 'a');
    return d;
}

} // namespace

TEST(SaveGameDataTest, NewRecordHoldsTheStartValues) {
    Json j = SaveGameData().ToJson();
    EXPECT_EQ(j["Version"], "");
    EXPECT_EQ(j["CurrentLevel"], 1);
    EXPECT_EQ(j["BackgroundMusicVolume"], 0.75);
    EXPECT_EQ(j["AgeRangeType"], 0);
    EXPECT_EQ(j["UIRateGameEnabled"], true);
    EXPECT_EQ(j["LevelTypeAsInt"], -1);
    EXPECT_EQ(j["LevelName"], "");
    EXPECT_EQ(j["LevelAttributes"], Json({-1, -1, -1, -1, -1}));
    // ASSERT stops the test on a wrong size, before the next line indexes into the array.
    ASSERT_EQ(j["OwnShopItemArray"].size(), 50u);
    EXPECT_EQ(j["OwnShopItemArray"][0], true);
    // One true among 50, with slot 0 already checked, means the other 49 are false.
    EXPECT_EQ(std::count(j["OwnShopItemArray"].begin(), j["OwnShopItemArray"].end(), true), 1);
    EXPECT_EQ(j["MissionCounterArray"], Json(std::vector<int>(50, 0)));
    EXPECT_EQ(j["MissionClaimedCounterArray"], Json(std::vector<int>(50, 0)));
    EXPECT_EQ(j["AdsDelayCounter"], 1);
    EXPECT_EQ(j["AdsTemporarilyDisabledTimeLeft"], "03/27/2001 04:13:10 PM");
}

TEST(SaveGameDataTest, ResetGameRestoresStartValuesButKeepsItsFourFieldsAndNamesTheLevelE33) {
    SaveGameData played = PlayedRecord();
    // The reset runs on a copy, since the kept values are read from the played record afterwards.
    SaveGameData reset = played;
    reset.ResetGame();

    Json expected = SaveGameData().ToJson();
    for (const char* kept : {"Version", "UIRateGameEnabled", "UIRateGameNextShowTime",
                             "AdsDelayCounter", "HashOfContents"}) {
        // Assigning to an existing key leaves it in place. ordered_json compares members in order,
        // so a key moved to the end would fail the comparison.
        expected[kept] = played.ToJson()[kept];
    }
    expected["LevelName"] = "e33";
    EXPECT_EQ(reset.ToJson(), expected);
}

TEST(SaveGameDataTest, RecordSurvivesTheTripThroughJsonWithShortFloats) {
    // 0.1f widened to double prints as 0.10000000149011612; the comma in the text searched for
    // below rules that out.
    Json j = PlayedRecord().ToJson();
    EXPECT_EQ(SaveGameData::FromJson(j).ToJson(), j);
    // Floats are written as typed, not as their double expansion.
    EXPECT_NE(j.dump().find("\"BackgroundMusicVolume\":0.1,"), std::string::npos) << j.dump();
}

TEST(SaveGameDataTest, WriteJsonGivesToJsonWhateverTheTreeHeldBefore) {
    SaveGameData played = PlayedRecord();
    SaveGameData longer = PlayedRecord();
    // Ten scores against three: writing one record over the other's tree has to shrink the list in
    // one direction and grow it in the other.
    longer.GameOverScoreList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    longer.AlphaModifier = std::numeric_limits<float>::quiet_NaN(); // written as null
    Json reordered = played.ToJson();
    // Erasing first makes the assignment append Score at the end; assigning alone would change the
    // value but not the order.
    reordered.erase("Score");
    reordered["Score"] = 1;
    Json extra = played.ToJson();
    extra["Unknown"] = true;
    Json wrongTypes = played.ToJson();
    wrongTypes["LevelName"] = 3;
    wrongTypes["GameOverScoreList"] = "none";
    const std::vector<std::pair<const char*, Json>> before = {
        {"null", Json()},
        {"empty object", Json::object()},
        {"new record", SaveGameData().ToJson()},
        {"played record", played.ToJson()},
        {"longer list and null float", longer.ToJson()},
        {"members out of order", reordered},
        {"an extra member", extra},
        {"members of other types", wrongTypes},
    };
    for (const SaveGameData* record : {&played, &longer}) {
        for (const auto& [name, start] : before) {
            Json tree = start;
            // Each pass writes into its own copy, so no start tree carries over what an earlier
            // record wrote.
            record->WriteJson(tree);
            // Text is compared because it shows member order and number format, and because NaN,
            // which never equals itself as a number, matches as null.
            EXPECT_EQ(tree.dump(4), record->ToJson().dump(4)) << name;
        }
    }
}
