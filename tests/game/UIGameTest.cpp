// The HUD screen on the shipped layout: showing it starts the run and hides the offer, hiding it
// brings the offer back, the mission line after a run start, and the end of the ads pause
// (rounded minutes, an unreadable stored moment, the button on the main menu).
#include "game/ui/UIGame.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/HudScene.h"
#include "fixtures/SavedFile.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/marketing/AdController.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameContinue.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using UIType = UIController::UIType;
using OfferType = UIGame::DisplayRewardVasedVideoAdType;
using GameStateType = WorldController::GameStateType;

// A fixed local time that the tests measure from. The result is dereferenced unchecked, so the
// text has to stay in the form ParseDateTime accepts: two-digit month, day and hour, on a
// twelve-hour clock with AM or PM.
const int64_t Now = *AdController::ParseDateTime("06/15/2026 02:00:00 PM");

// Runs the HUD on its shipped scene with the clock pinned to Now. Tests change the record or the
// clock, advance a frame with Step(), then look at the buttons, the record and the file, because
// the HUD checks the end of the ads pause while frames run.
class UIGameTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::ForgetDebugFileForTests();
        // Pinned before the scene is built, so no component reads the real clock in its first
        // frames.
        AdController::OverrideLocalNow([] { return Now; });
        ShaftRunScene::Build(_saveDir, HudScene::Scene());
        hud = UIGame::Instance();
        ui = UIController::Instance();
        // A failed ASSERT in SetUp makes the test framework skip the test body, so the bodies can
        // use hud and ui without checking them.
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(ui->UIGame(), hud);
        Step();
    }
    void TearDown() override {
        // The override is static and would outlive this fixture; the empty function removes it so
        // that later tests do not run at Now.
        AdController::OverrideLocalNow({});
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }

    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // Throws when the key is absent or not a boolean, so a save without the field fails the test
    // and does not read as "not paused".
    bool FileAdsPaused() const {
        std::ifstream in(SavedFile());
        return nlohmann::json::parse(in)["AdsTemporarilyDisabled"].get<bool>();
    }
    // Gives an empty string when the log file does not exist, which makes a search for a message
    // fail cleanly.
    std::string Log() const {
        std::ifstream in(_saveDir / "Debug.dat");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The ads-pause offer in use, and a pause that began at the stored text.
    void PauseAdsSince(const std::string& stored) {
        hud->set_OfferType(OfferType::AdsTemporarilyDisabled);
        Record().AdsTemporarilyDisabled = true;
        Record().AdsTemporarilyDisabledTimeLeft = stored;
        // Puts the pause in the file as true. A false read later by FileAdsPaused() can then only
        // come from a save made after the HUD ended the pause.
        SaveGameController::Instance()->SaveGame();
    }
    static std::string Label(const char* path) {
        return HudScene::Find(path)->GetComponent<engine::Text>()->text();
    }

    UIGame* hud = nullptr;
    UIController* ui = nullptr;
};

// Follows one showing from idle to run and back: the coins button is visible at first, gone while
// the HUD is the active screen and visible again after Hide.
TEST_F(UIGameTest, ShowingTheHudStartsTheRunRenewsTheContinueAndHidesTheOfferUntilItCloses) {
    engine::GameObject* coins = hud->CurrencyButton();
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->activeSelf());
    EXPECT_FALSE(hud->AdsTemporarilyDisabledButton()->activeSelf());
    // Marked as used beforehand, so the false expected below proves that showing the HUD renews
    // the continue.
    ui->UIGameContinue()->set_GameContinueUsed(true);

    ui->DisplayUIGame();
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_EQ(WorldController::Instance()->GameState(), GameStateType::GameStartAnimation);
    EXPECT_FALSE(ui->UIGameContinue()->GameContinueUsed());
    EXPECT_EQ(GameController::Instance()->GamePlayCounter(), 1);
    EXPECT_FALSE(coins->activeSelf());

    hud->Hide(false);
    EXPECT_EQ(ui->ActiveUI(), UIType::Display);
    EXPECT_TRUE(coins->activeSelf());
}

TEST_F(UIGameTest, RunStartShowsTheCurrentMissionOnTheShippedMissionLine) {
    const MissionData* current = MissionController::Instance()->CurrentMissionData();
    ASSERT_NE(current, nullptr);
    Step();
    ui->DisplayUIGame();
    EXPECT_FALSE(MissionController::Instance()->MissionCompleteDuringGameplay());
    EXPECT_EQ(Label("HUD/Panel/Mission/Content"), current->Content);
    EXPECT_EQ(Label("HUD/Panel/Mission/Counter"), std::to_string(current->CurrentCounter));
    // The slash is part of this label's own text, so a maximum of 20 reads "/20" next to the
    // counter.
    EXPECT_EQ(Label("HUD/Panel/Mission/Max"), "/" + std::to_string(current->MaxCounter));
    EXPECT_FALSE(HudScene::Find("HUD/Panel/Mission/Complete")->activeSelf());
}

// The pause ends when the rounded minutes reach 60, so rounding moves the limit to 59 min 30 s.
// That is 3570 s or 59.5 minutes, which goes to the even 60. A stored moment in the future gives
// -60 minutes, so the pause goes on.
TEST_F(UIGameTest, AdsPauseEndsOnceItsMinutesRoundedHalfToEvenReachAnHour) {
    struct Case {
        const char* name;
        int64_t secondsAgo;
        bool stillPaused;
    };
    const Case cases[] = {
        {"59 min 29 s rounds to 59", 59 * 60 + 29, true},
        {"59 min 30 s rounds to 60", 59 * 60 + 30, false},
        {"58 min 30 s rounds to the even 58", 58 * 60 + 30, true},
        {"60 min 30 s rounds to the even 60", 60 * 60 + 30, false},
        {"a day later", 24 * 3600, false},
        {"the clock set back", -3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseAdsSince(AdController::FormatDateTime(Now - c.secondsAgo));
        Step();
        EXPECT_EQ(Record().AdsTemporarilyDisabled, c.stillPaused);
        EXPECT_EQ(FileAdsPaused(), c.stillPaused);
        // Hidden in the ended cases as well, because the main menu is not the active screen here.
        EXPECT_FALSE(hud->AdsTemporarilyDisabledButton()->activeSelf());
    }
}

TEST_F(UIGameTest, UnreadableAdsPauseMomentEndsThePauseSavesAndIsLogged) {
    // Besides text that is no date at all, the list has a month of 13, an hour of 14 marked PM, a
    // day February lacks, and single digits without their leading zero. Each must end the pause,
    // since no end could be worked out from it.
    for (const char* stored : {"", "soon", "13/01/2026 01:00:00 PM", "06/15/2026 14:00:00 PM",
                               "02/30/2026 01:00:00 PM", "6/15/2026 1:00:00 PM"}) {
        SCOPED_TRACE(stored);
        PauseAdsSince(stored);
        Step();
        EXPECT_FALSE(Record().AdsTemporarilyDisabled);
        EXPECT_FALSE(FileAdsPaused());
    }
    // Checked once after the loop: it asks that the message is in the log, not that each text
    // logged its own.
    EXPECT_NE(Log().find(UIGame::UnreadableAdsPauseLog), std::string::npos);
}

// Keeps the coins offer in use. The stored text would end the pause within one frame under the
// ads-pause offer, yet here three frames leave it alone.
TEST_F(UIGameTest, CoinsOfferLeavesTheAdsPauseAlone) {
    Record().AdsTemporarilyDisabled = true;
    Record().AdsTemporarilyDisabledTimeLeft = "unreadable";
    Step(3);
    EXPECT_TRUE(Record().AdsTemporarilyDisabled);
}

TEST_F(UIGameTest, AdsPauseButtonReturnsAfterThePauseOnlyWhileTheMainMenuIsActive) {
    PauseAdsSince(AdController::FormatDateTime(Now - 60));
    Step();
    engine::GameObject* button = hud->AdsTemporarilyDisabledButton();
    EXPECT_FALSE(button->activeSelf());

    // The pause began 60 seconds before Now, so an hour later it is 61 minutes old and over the
    // limit.
    AdController::OverrideLocalNow([] { return Now + 3600; });
    Step(2);
    EXPECT_FALSE(Record().AdsTemporarilyDisabled);
    EXPECT_FALSE(button->activeSelf()) << "not on the main menu yet";

    // Only the active screen changes here; the pause has already ended, so this alone must bring
    // the button back on the next frame.
    ui->PushUI(UIType::MainMenu);
    Step();
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(UIGameTest, RoundedMinutesTakeHalvesToTheEvenNeighbour) {
    struct Case {
        int64_t seconds;
        int64_t minutes;
    };
    // Halves go to the even side in both directions: 30 s (0.5) gives 0, 90 s (1.5) gives 2, 150 s
    // (2.5) gives 2 again, and -90 s (-1.5) gives -2. The start of 1000 is arbitrary, as only the
    // difference counts.
    for (const Case& c : {Case{29, 0}, Case{30, 0}, Case{31, 1}, Case{90, 2}, Case{150, 2},
                          Case{-30, 0}, Case{-90, -2}, Case{3570, 60}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(UIGame::RoundedMinutesBetween(1000, 1000 + c.seconds), c.minutes);
    }
}

TEST_F(UIGameTest, DesktopGameHasNoVideoToWatchSoNeitherOfferShows) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    for (OfferType type : {OfferType::Currency, OfferType::AdsTemporarilyDisabled}) {
        SCOPED_TRACE(static_cast<int>(type));
        hud->set_OfferType(type);
        ui->DisplayUIGame();
        // Hiding the HUD is what brings an offer back on other platforms, so this is the moment
        // when a button would show.
        hud->Hide(false);
        EXPECT_FALSE(hud->CurrencyButton()->activeSelf());
        EXPECT_FALSE(hud->AdsTemporarilyDisabledButton()->activeSelf());
    }
    // Puts the platform back for the tests that follow. Failed EXPECT checks do not leave the
    // body, so this line is reached after them too.
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
}

} // namespace
