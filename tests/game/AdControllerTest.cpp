// The ads controller in the editor (no provider: rewarded videos pay at once), without a
// provider elsewhere (nothing is faked: no video, the no-video message, one log line) and on a
// phone with the simulated provider (pacing, rewards, the continue, the failures), the ad-free
// hour's stored moment, the age flags of a request and the back key under the custom banner.
#include "game/marketing/AdController.h"

#include "engine/ads/SimulatedAdsProvider.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/HudScene.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/presentation/AudioController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameContinue.h"
#include "game/ui/UIInfo.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using Kind = AdController::RewardBasedVideoAdType;
using AgeRangeType = UIPrivacyController::AgeRangeType;
using engine::RuntimePlatform;
using UIType = UIController::UIType;

// The text has to be one that ParseDateTime accepts, because the optional is dereferenced
// unchecked while the statics are set up. The tests expect the same text back wherever the start
// of an ad-free hour was stored.
const int64_t Now = *AdController::ParseDateTime("06/15/2026 02:00:00 PM");

// Shared ground for these tests: a fixed local clock, a fresh debug log and a HUD scene built on
// the test's own save folder. A test calls Boot before it touches Record or the UI, since those go
// through instances that the scene creates.
class AdControllerTest : public EngineFixture {
protected:
    // The base fixture comes first. The clock is pinned before a scene exists, so a controller
    // that asks for the time while it starts gets the fixed moment too.
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::ForgetDebugFileForTests();
        AdController::OverrideLocalNow([] { return Now; });
    }
    // Undoes SetUp in reverse. The clock override is static and would otherwise carry over into
    // the next test.
    void TearDown() override {
        AdController::OverrideLocalNow({});
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }
    // The platform is set before the scene is built, so that components which look at it while
    // they start see the intended one. The single Step gives them a first frame before the
    // controller is handed out.
    AdController* Boot(RuntimePlatform platform = RuntimePlatform::WindowsEditor) {
        engine::Application::SetPlatform(platform);
        ShaftRunScene::Build(_saveDir, HudScene::Scene());
        Step();
        return AdController::Instance();
    }
    // A reference into the live save data: what a test writes here is what the controller reads on
    // its next call, with no reload between.
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // Reads the log anew on each call. A log that was never written comes back as an empty string,
    // so a search for an absent message passes in that case too.
    std::string Log() const {
        std::ifstream in(_saveDir / "Debug.dat");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AdControllerTest, EditorHasNoProviderAndPaysRewardedVideosAtOnce) {
    AdController* ads = Boot();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->ProviderInitialized());
    EXPECT_TRUE(ads->IsRewardBasedVideoAdLoaded());
    const int32_t coins = Record().Coin;

    // No frame runs between this call and the check, so the coins have to be paid inside the call
    // itself.
    ads->DisplayRewardBasedVideo(Kind::Currency);
    EXPECT_EQ(Record().Coin, coins + ads->AdmobRewardBasedVideoRewardAmount());

    ads->DisplayRewardBasedVideo(Kind::AdsTemporarilyDisabled);
    EXPECT_TRUE(Record().AdsTemporarilyDisabled);
    // What is stored is the moment the ad-free time began, which is the pinned Now, and not the
    // moment it ends.
    EXPECT_EQ(Record().AdsTemporarilyDisabledTimeLeft, "06/15/2026 02:00:00 PM");
    EXPECT_EQ(ads->LastRewardBasedVideoAdType(), Kind::AdsTemporarilyDisabled);
    // The main display is still the active screen, so neither reward raised a message on the way.
    EXPECT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::Display);
    EXPECT_EQ(Log().find("no ads provider"), std::string::npos);
}

TEST_F(AdControllerTest, WithoutAProviderOnAPhoneNoVideoIsFakedAndTheAbsenceIsLogged) {
    AdController* ads = Boot(RuntimePlatform::Android);
    ads->SetupAdmob();
    EXPECT_FALSE(ads->IsRewardBasedVideoAdLoaded());
    const int32_t coins = Record().Coin;

    // The same call as in the editor test, but here it must leave the coins alone and bring up the
    // message screen.
    ads->DisplayRewardBasedVideo(Kind::Currency);
    EXPECT_EQ(Record().Coin, coins);
    UIController* ui = UIController::Instance();
    EXPECT_EQ(ui->ActiveUI(), UIController::UIType::Info);
    EXPECT_EQ(dynamic_cast<UIInfo*>(ui->UIInfo())->Info(),
              UIInfo::InfoType::FailedToLoadRewardBasedVideoAd);
    EXPECT_NE(Log().find("AdController - no ads provider in this build"), std::string::npos);
}

TEST_F(AdControllerTest, SecondAdFreeRewardKeepsTheFirstStartMoment) {
    AdController* ads = Boot();
    ads->AdsTemporarilyDisabled();
    // The clock moves ten minutes on. If the second reward restarted the hour, the stored text
    // would read 02:10:00 PM.
    AdController::OverrideLocalNow([] { return Now + 600; });
    ads->AdsTemporarilyDisabled();
    EXPECT_EQ(Record().AdsTemporarilyDisabledTimeLeft, "06/15/2026 02:00:00 PM");
}

TEST_F(AdControllerTest, RequestsCarryTheAgeFlagsOfTheStoredRange) {
    Boot();
    struct Case {
        AgeRangeType range;
        bool childDirected;
        AdController::AdRequest::ExtraList extras;
    };
    // Under thirteen is marked by the child-directed flag, thirteen to seventeen by the consent
    // extra instead. A player who has not answered gets the same plain request as an adult.
    const Case cases[] = {
        {AgeRangeType::YoungerThanThirteen, true, {{"max_ad_content_rating", "PG"}}},
        {AgeRangeType::ThirteenToSeventeen,
         false,
         {{"tag_for_under_age_of_consent", "true"}, {"max_ad_content_rating", "T"}}},
        {AgeRangeType::EighteenAndOlder, false, {}},
        {AgeRangeType::None, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToName(c.range));
        // BuildRequest is static and is called straight after this write, so the range must be
        // taken from the record at the time of the request and not remembered from the start.
        Record().AgeRangeType = c.range;
        const AdController::AdRequest request = AdController::BuildRequest();
        EXPECT_EQ(request.TagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(request.Extras, c.extras);
    }
}

TEST_F(AdControllerTest, StoredMomentsReadBackInTheTwelveHourForm) {
    // Moments where a twelve-hour clock goes wrong most easily: the last second of a year,
    // midnight written as 12 AM, half past noon written as 12 PM, and a leap day.
    for (const char* text : {"12/31/2025 11:59:59 PM", "01/01/2026 12:00:00 AM",
                             "06/15/2026 12:30:05 PM", "02/29/2028 01:02:03 AM"}) {
        SCOPED_TRACE(text);
        const std::optional<int64_t> moment = AdController::ParseDateTime(text);
        ASSERT_TRUE(moment.has_value());
        EXPECT_EQ(AdController::FormatDateTime(*moment), text);
    }
    // One second apart across the year's end, which the round trip alone would not prove.
    EXPECT_EQ(*AdController::ParseDateTime("01/01/2026 12:00:00 AM") -
                  *AdController::ParseDateTime("12/31/2025 11:59:59 PM"),
              1);
    // Noon is 43200 seconds after midnight. Reading 12 AM as hour 12 would make the difference 0,
    // and reading 12 PM as hour 24 would make it 86400.
    EXPECT_EQ(*AdController::ParseDateTime("06/15/2026 12:00:00 PM") -
                  *AdController::ParseDateTime("06/15/2026 12:00:00 AM"),
              12 * 3600);
    // 2026 is no leap year, so the text is refused and does not roll over to the first of March.
    EXPECT_FALSE(AdController::ParseDateTime("02/29/2026 01:02:03 AM"));
}

TEST_F(AdControllerTest, InterstitialCoolDownStartsWithoutAnAdAndCountsOnlyGameTime) {
    AdController* ads = Boot();
    // With a game over still to pass the call must not start the cool-down, so the controller
    // remains ready.
    Record().AdsDelayCounter = 1;
    ads->DisplayInterstitial();
    EXPECT_TRUE(ads->InterstitialReady()) << "game overs still to pass";

    Record().AdsDelayCounter = 0;
    ads->DisplayInterstitial();
    EXPECT_FALSE(ads->InterstitialReady());
    // At scale zero 130 seconds go by, more than the whole cool-down of 120, and none of it may
    // count. The scale goes back to one before the 121 seconds that do.
    engine::Time::set_timeScale(0.0f);
    StepSeconds(130.0, 0.5);
    EXPECT_FALSE(ads->InterstitialReady()) << "paused time does not count";
    engine::Time::set_timeScale(1.0f);
    StepSeconds(121.0, 0.5);
    EXPECT_TRUE(ads->InterstitialReady());
}

// A phone with the simulated provider, its ads requested and loaded.
class AdControllerOnAPhoneTest : public AdControllerTest {
protected:
    using Behaviour = engine::SimulatedAdsProvider::Behaviour;

    // The provider must be installed before the scene starts, and SetupAdmob then requests the
    // ads. The wait is a little longer than the simulated load time, so with Fill the ads are
    // ready on return, while with Slow or NoFill they are not.
    AdController* BootPhone(Behaviour behaviour = Behaviour::Fill) {
        auto provider = std::make_unique<engine::SimulatedAdsProvider>(behaviour);
        // Taken before the move below, which leaves the unique_ptr empty. The installed provider
        // keeps ownership.
        sim = provider.get();
        engine::AdsProvider::Install(std::move(provider));
        AdController* ads = Boot(RuntimePlatform::Android);
        ads->SetupAdmob();
        StepSeconds(engine::SimulatedAdsProvider::LoadSeconds + 0.05);
        return ads;
    }
    // Waits out the time after which an interstitial may be closed, closes it, and runs one frame
    // so that the controller can react before the test looks.
    void CloseWhenAllowed() {
        StepSeconds(engine::SimulatedAdsProvider::InterstitialCloseSeconds);
        sim->Close();
        Step();
    }
    // A run shown on the HUD, started, then lost before its goal.
    void StartRunAndDie() {
        UIController* ui = UIController::Instance();
        WorldController* world = WorldController::Instance();
        ui->DisplayUIGame();
        // Waits for the state in which a start is accepted. The limit of 120 frames lets a scene
        // that never gets there fail in the test's own checks instead of hanging.
        for (int i = 0; i < 120 && world->GameState() != GameStateType::GameStart; ++i) {
            Step();
        }
        world->InputStartGame();
        Step();
        world->GameOver();
        // Gives the end of the run time to bring up its next screen, which the caller checks at
        // once.
        StepSeconds(1.05);
    }
    using GameStateType = WorldController::GameStateType;
    // Not owned, and null until BootPhone has run. An id of 0 from its fullScreenAd means that
    // nothing covers the screen.
    engine::SimulatedAdsProvider* sim = nullptr;
};

TEST_F(AdControllerOnAPhoneTest, InterstitialsWaitForTheGameOversAndStayTwoMinutesOfPlayApart) {
    AdController* ads = BootPhone();
    Record().AdsDelayCounter = 1;
    ads->DisplayInterstitial();
    Step();
    EXPECT_EQ(sim->fullScreenAd(), 0u) << "a game over still to pass";

    Record().AdsDelayCounter = 0;
    ads->DisplayInterstitial();
    Step();
    ASSERT_NE(sim->fullScreenAd(), 0u);
    CloseWhenAllowed();
    EXPECT_EQ(sim->fullScreenAd(), 0u);
    StepSeconds(1.05); // the next one loads

    engine::Time::set_timeScale(0.0f);
    // Paused for longer than the whole cool-down: if this time counted, the attempt below would
    // already show an ad.
    StepSeconds(200.0, 0.5);
    engine::Time::set_timeScale(1.0f);
    StepSeconds(100.0, 0.5);
    ads->DisplayInterstitial();
    Step();
    EXPECT_EQ(sim->fullScreenAd(), 0u) << "paused time does not count toward the 120 s";
    // 1.05 + 100 + 20 seconds of play bring the total past 120. The refused attempt above must not
    // have restarted the cool-down, or these 20 seconds would not be enough.
    StepSeconds(20.0, 0.5);
    ads->DisplayInterstitial();
    Step();
    EXPECT_NE(sim->fullScreenAd(), 0u);
}

TEST_F(AdControllerOnAPhoneTest, EachRewardKindPaysOnceAndOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        Kind kind;
        bool watched;
        int32_t coins;
        bool adFree;
    };
    // Both kinds, watched and closed early. The coins are what the case adds, so an ad-free reward
    // adds none and a currency reward leaves the ad-free flag down.
    const Case cases[] = {
        {Kind::Currency, true, AdController::DefaultRewardAmount, false},
        {Kind::Currency, false, 0, false},
        {Kind::AdsTemporarilyDisabled, true, 0, true},
        {Kind::AdsTemporarilyDisabled, false, 0, false},
    };
    AdController* ads = BootPhone();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.kind)) +
                     (c.watched ? " watched" : " closed"));
        // All cases share one controller and one save, so the flag set by the third case would
        // otherwise still be up in the fourth.
        Record().AdsTemporarilyDisabled = false;
        const int32_t coins = Record().Coin;
        // From the second case on, this also shows that a new video was loaded after the last one
        // closed.
        ASSERT_TRUE(ads->IsRewardBasedVideoAdLoaded());
        ads->DisplayRewardBasedVideo(c.kind);
        // Just past the end of the video, or one second into it. The close that follows is the
        // same in both cases, so the time watched alone decides the reward.
        StepSeconds(c.watched ? engine::SimulatedAdsProvider::RewardBasedVideoSeconds + 0.1 : 1.0);
        sim->Close();
        StepSeconds(1.05); // closed, and the next video loaded
        // Measured against the balance before the video. A reward paid at the end and again at the
        // close would show as twice the amount.
        EXPECT_EQ(Record().Coin - coins, c.coins);
        EXPECT_EQ(Record().AdsTemporarilyDisabled, c.adFree);
    }
}

TEST_F(AdControllerOnAPhoneTest, ContinueVideoClosedEarlyEndsTheRunAndOneWatchedContinuesIt) {
    if (!engine::Device::IsNetworkReachable()) {
        GTEST_SKIP() << "the offer needs a network interface";
    }
    AdController* ads = BootPhone();
    UIController* ui = UIController::Instance();
    // The early close comes first because it ends its run, which leaves the same scene free for a
    // second run that is then continued.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        StartRunAndDie();
        ASSERT_EQ(ui->ActiveUI(), UIType::GameContinue);
        // Accepting the offer starts the video. The run's fate stays open until the video closes.
        ui->UIGameContinue()->Yes();
        StepSeconds(watched ? engine::SimulatedAdsProvider::RewardBasedVideoSeconds + 0.1 : 1.0);
        sim->Close();
        Step();
        if (watched) {
            EXPECT_EQ(ui->ActiveUI(), UIType::Game);
            EXPECT_EQ(WorldController::Instance()->GameState(),
                      GameStateType::GameContinueAnimation);
        } else {
            EXPECT_EQ(ui->ActiveUI(), UIType::GameOver);
            ui->UIHide(); // the next run
            StepSeconds(1.05);
        }
    }
    StepSeconds(engine::SimulatedAdsProvider::LoadSeconds + 0.05);
    EXPECT_TRUE(ads->IsRewardBasedVideoAdLoaded()) << "a new video after each close";
}

TEST_F(AdControllerOnAPhoneTest, FailedLoadsAndShowsPayNothingAndLeaveNoAdOnScreen) {
    struct Case {
        Behaviour behaviour;
        bool message;      // "Sorry, no reward ads available. Please try again later!"
        bool interstitial; // shown six seconds after the set-up
    };
    const Case cases[] = {
        {Behaviour::NoFill, true, false},
        {Behaviour::Slow, true, true},   // nothing loaded a second after the set-up; at five, yes
        {Behaviour::Fail, false, false}, // loaded, but the show fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.behaviour)));
        // Run by hand to give each case a new engine, save and provider. The framework's own SetUp
        // and TearDown still pair up around the whole loop.
        TearDown();
        SetUp();
        AdController* ads = BootPhone(c.behaviour);
        UIController* ui = UIController::Instance();
        const int32_t coins = Record().Coin;

        ads->DisplayRewardBasedVideo(Kind::Currency);
        // Waits as long as a full video would take, so a reward paid wrongly would have arrived by
        // now. The same wait gives the slow provider time to load its interstitial.
        StepSeconds(engine::SimulatedAdsProvider::RewardBasedVideoSeconds + 0.1);
        EXPECT_EQ(sim->fullScreenAd(), 0u);
        EXPECT_EQ(Record().Coin, coins);
        // The message belongs to a video that was not loaded. With Fail it was loaded and broke on
        // showing, so the screen stays as it was.
        EXPECT_EQ(ui->ActiveUI() == UIType::Info, c.message);
        if (c.message) {
            EXPECT_EQ(dynamic_cast<UIInfo*>(ui->UIInfo())->Info(),
                      UIInfo::InfoType::FailedToLoadRewardBasedVideoAd);
        }

        Record().AdsDelayCounter = 0;
        ads->DisplayInterstitial();
        Step();
        EXPECT_EQ(sim->fullScreenAd() != 0, c.interstitial);
        EXPECT_FALSE(ads->InterstitialReady()) << "the cool-down runs all the same";
    }
}

TEST_F(AdControllerOnAPhoneTest, FullScreenAdsSilenceTheGameUntilTheyCloseOrFail) {
    struct Case {
        const char* name;
        Behaviour behaviour;
        bool video;
    };
    const Case cases[] = {
        {"interstitial closed", Behaviour::Fill, false},
        {"video closed", Behaviour::Fill, true},
        {"interstitial failing", Behaviour::Fail, false},
        {"video failing", Behaviour::Fail, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AdController* ads = BootPhone(c.behaviour);
        engine::GameObject::Create("AudioController")->AddComponent<AudioController>();
        Step();
        // Sound has to be on beforehand, or the silence checked below would prove nothing.
        ASSERT_GT(engine::AudioListener::volume(), 0.0f);
        Record().AdsDelayCounter = 0;
        if (c.video) {
            ads->DisplayRewardBasedVideo(Kind::Currency);
        } else {
            ads->DisplayInterstitial();
        }
        // Checked before a frame runs: the game goes silent in the display call itself, not when
        // the provider reports the ad as open.
        EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
        Step();
        // One comparison for both outcomes: with Fill the ad is up and the volume is zero, with
        // Fail there is no ad and the volume is back.
        EXPECT_EQ(engine::AudioListener::volume() == 0.0f, sim->fullScreenAd() != 0)
            << "silent while the ad is up, back when it fails";
        CloseWhenAllowed();
        EXPECT_GT(engine::AudioListener::volume(), 0.0f);
    }
    // The listener's volume is global, so it is put back for the tests that follow.
    engine::AudioListener::set_volume(1.0f);
}

TEST_F(AdControllerOnAPhoneTest, ProviderEventsAfterTheControllerIsGoneReachNothing) {
    AdController* ads = BootPhone();
    ads->DisplayRewardBasedVideo(Kind::Currency);
    const int32_t coins = Record().Coin;
    // The controller goes while its video is still running. The provider lives on and reports the
    // finished video and the close, and neither may reach the destroyed object or pay coins.
    engine::Destroy(ads->gameObject());
    StepSeconds(engine::SimulatedAdsProvider::RewardBasedVideoSeconds + 0.1);
    sim->Close();
    Step();
    EXPECT_EQ(Record().Coin, coins);
}

TEST_F(AdControllerTest, BackKeyIsIgnoredWhileTheCustomBannerShows) {
    if (!engine::Device::IsNetworkReachable()) {
        GTEST_SKIP() << "no banner offline";
    }
    AdController* ads = Boot();
    UIController* ui = UIController::Instance();
    ui->DisplayUIGame();
    StepSeconds(2.0); // past the start animation, which refuses the pause
    ads->SetCustomAdInitialized(true);
    ads->DisplayBanner();
    ASSERT_TRUE(ads->CustomAdDisplaying());
    // The tap and the game's answer to it are given two frames.
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);

    // The same tap with the banner gone does pause, which shows that the first one was held back
    // by the banner and not lost on the way.
    ads->HideBanner();
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(ui->ActiveUI(), UIType::Pause);
}

} // namespace
