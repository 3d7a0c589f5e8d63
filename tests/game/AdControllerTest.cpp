// The ads controller in the editor (no provider: rewarded videos pay at once) and without a
// provider elsewhere (nothing is faked: no video, the no-video message, one log line), the
// ad-free hour's stored moment, the age flags of a request and the interstitial cool-down.
#include "game/marketing/AdController.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/HudScene.h"
#include "game/debug/Debug.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIInfo.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using Kind = AdController::RewardBasedVideoAdType;
using AgeRangeType = UIPrivacyController::AgeRangeType;
using engine::RuntimePlatform;

const int64_t Now = *AdController::ParseDateTime("06/15/2026 02:00:00 PM");

class AdControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::ForgetDebugFileForTests();
        AdController::OverrideLocalNow([] { return Now; });
    }
    void TearDown() override {
        AdController::OverrideLocalNow({});
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }
    AdController* Boot(RuntimePlatform platform = RuntimePlatform::WindowsEditor) {
        engine::Application::SetPlatform(platform);
        ShaftRunScene::Build(_saveDir, HudScene::Scene());
        Step();
        return AdController::Instance();
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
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

    ads->DisplayRewardBasedVideo(Kind::Currency);
    EXPECT_EQ(Record().Coin, coins + ads->AdmobRewardBasedVideoRewardAmount());

    ads->DisplayRewardBasedVideo(Kind::AdsTemporarilyDisabled);
    EXPECT_TRUE(Record().AdsTemporarilyDisabled);
    EXPECT_EQ(Record().AdsTemporarilyDisabledTimeLeft, "06/15/2026 02:00:00 PM");
    EXPECT_EQ(ads->LastRewardBasedVideoAdType(), Kind::AdsTemporarilyDisabled);
    EXPECT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::Display);
    EXPECT_EQ(Log().find("no ads provider"), std::string::npos);
}

TEST_F(AdControllerTest, WithoutAProviderOnAPhoneNoVideoIsFakedAndTheAbsenceIsLogged) {
    AdController* ads = Boot(RuntimePlatform::Android);
    ads->SetupAdmob();
    EXPECT_FALSE(ads->IsRewardBasedVideoAdLoaded());
    const int32_t coins = Record().Coin;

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
        Record().AgeRangeType = c.range;
        const AdController::AdRequest request = AdController::BuildRequest();
        EXPECT_EQ(request.TagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(request.Extras, c.extras);
    }
}

TEST_F(AdControllerTest, StoredMomentsReadBackInTheTwelveHourForm) {
    for (const char* text : {"12/31/2025 11:59:59 PM", "01/01/2026 12:00:00 AM",
                             "06/15/2026 12:30:05 PM", "02/29/2028 01:02:03 AM"}) {
        SCOPED_TRACE(text);
        const std::optional<int64_t> moment = AdController::ParseDateTime(text);
        ASSERT_TRUE(moment.has_value());
        EXPECT_EQ(AdController::FormatDateTime(*moment), text);
    }
    EXPECT_EQ(*AdController::ParseDateTime("01/01/2026 12:00:00 AM") -
                  *AdController::ParseDateTime("12/31/2025 11:59:59 PM"),
              1);
    EXPECT_EQ(*AdController::ParseDateTime("06/15/2026 12:00:00 PM") -
                  *AdController::ParseDateTime("06/15/2026 12:00:00 AM"),
              12 * 3600);
    EXPECT_FALSE(AdController::ParseDateTime("02/29/2026 01:02:03 AM"));
}

TEST_F(AdControllerTest, InterstitialCoolDownStartsWithoutAnAdAndCountsOnlyGameTime) {
    AdController* ads = Boot();
    Record().AdsDelayCounter = 1;
    ads->DisplayInterstitial();
    EXPECT_TRUE(ads->InterstitialReady()) << "game overs still to pass";

    Record().AdsDelayCounter = 0;
    ads->DisplayInterstitial();
    EXPECT_FALSE(ads->InterstitialReady());
    engine::Time::set_timeScale(0.0f);
    StepSeconds(130.0, 0.5);
    EXPECT_FALSE(ads->InterstitialReady()) << "paused time does not count";
    engine::Time::set_timeScale(1.0f);
    StepSeconds(121.0, 0.5);
    EXPECT_TRUE(ads->InterstitialReady());
}

} // namespace
