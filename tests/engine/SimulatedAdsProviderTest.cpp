// The simulated ads provider on the injected clock: what each behaviour does to loads and shows,
// the order of its events, when its full-screen ads may be closed, and what its overlay shows.
#include "engine/ads/SimulatedAdsProvider.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "fixtures/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using engine::AdEvent;
using engine::AdHandle;
using engine::SimulatedAdsProvider;
using Behaviour = SimulatedAdsProvider::Behaviour;

// Runs the simulated ads provider through loads, shows and closes while the tests move the clock
// with Step and StepSeconds. Install hands a provider to the engine and returns a reference for
// driving it, and Listen collects an ad's events by name in the shared events list, so their order
// can be compared as a whole. Time limits are checked from both sides, a little before and a
// little after the moment. The last test goes through real input instead of Close(), to check what
// the game and the overlay each receive.
class SimulatedAdsProviderTest : public EngineFixture {
protected:
    SimulatedAdsProvider& Install(Behaviour behaviour) {
        auto provider = std::make_unique<SimulatedAdsProvider>(behaviour);
        // Taken before the move: the pointer changes owner but the object stays where it is, so
        // the reference remains good while the provider is installed.
        SimulatedAdsProvider& ref = *provider;
        engine::AdsProvider::Install(std::move(provider));
        return ref;
    }
    // Records the events of an ad as "Event" strings.
    void Listen(SimulatedAdsProvider& ads, AdHandle ad) {
        ads.SetListener(ad, [this](AdEvent event, const char*) {
            events.emplace_back(engine::EnumToName(event));
        });
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(SimulatedAdsProviderTest, EachBehaviourLoadsAndShowsAsItSays) {
    struct Case {
        Behaviour behaviour;
        double loadSeconds;
        bool loads;
        Events afterShow; // events of the show, up to the interstitial's close
    };
    const Case cases[] = {
        {Behaviour::Fill, 1.0, true, {"Loaded", "Opened", "Closed"}},
        {Behaviour::Slow, 5.0, true, {"Loaded", "Opened", "Closed"}},
        {Behaviour::NoFill, 1.0, false, {"FailedToLoad"}},
        {Behaviour::Fail, 1.0, true, {"Loaded", "FailedToLoad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.behaviour)));
        engine::Loop::Reset();
        // The list belongs to the fixture and would otherwise carry the last case's events into
        // this comparison.
        events.clear();
        SimulatedAdsProvider& ads = Install(c.behaviour);
        const AdHandle interstitial = ads.CreateInterstitial("unit");
        Listen(ads, interstitial);
        ads.LoadInterstitial(interstitial, {});
        // Stops 0.05 s short of the load time, and the next 0.1 s passes it by as much: for Fill
        // the checks fall at 0.95 s and 1.05 s.
        StepSeconds(c.loadSeconds - 0.05);
        EXPECT_FALSE(ads.IsInterstitialLoaded(interstitial));
        EXPECT_TRUE(events.empty());
        StepSeconds(0.1);
        EXPECT_EQ(ads.IsInterstitialLoaded(interstitial), c.loads);

        // Called even when nothing was loaded: for NoFill the show must add no event, leaving
        // FailedToLoad alone in the list.
        ads.ShowInterstitial(interstitial);
        Step();
        EXPECT_FALSE(ads.IsInterstitialLoaded(interstitial)) << "an ad shows once";
        ads.Close();
        Step();
        // A last event of Closed marks the cases where the ad really opens. There the early
        // Close() must leave it up; in the others no ad is on screen, which reads as 0.
        EXPECT_EQ(ads.fullScreenAd(), c.afterShow.back() == "Closed" ? interstitial : 0u)
            << "the interstitial cannot be closed in its first seconds";
        StepSeconds(SimulatedAdsProvider::InterstitialCloseSeconds);
        ads.Close();
        Step();
        EXPECT_EQ(ads.fullScreenAd(), 0u);
        EXPECT_EQ(events, c.afterShow);
    }
}

TEST_F(SimulatedAdsProviderTest, RewardedVideoPaysAtItsEndBeforeTheCloseAndNothingWhenClosedEarly) {
    SimulatedAdsProvider& ads = Install(Behaviour::Fill);
    const AdHandle video = ads.RewardBasedVideo();
    EXPECT_EQ(ads.RewardBasedVideo(), video) << "one shared object";
    Listen(ads, video);

    ads.LoadRewardBasedVideo({}, "unit");
    StepSeconds(1.05);
    ads.ShowRewardBasedVideo();
    Step();
    ASSERT_NE(ads.overlay().closeButton(), nullptr) << "a video can be closed at once";
    // The video's end is bracketed: no reward about 0.1 s before it, a reward about 0.1 s after.
    StepSeconds(SimulatedAdsProvider::RewardBasedVideoSeconds - 0.1);
    EXPECT_FALSE(ads.rewardPaid());
    StepSeconds(0.2);
    EXPECT_TRUE(ads.rewardPaid());
    ads.Close();
    Step();
    EXPECT_EQ(events, (Events{"Loaded", "Opened", "Started", "Rewarded", "Closed"}));

    events.clear();
    ads.LoadRewardBasedVideo({}, "unit");
    StepSeconds(1.05);
    ads.ShowRewardBasedVideo();
    StepSeconds(2.0);
    ads.Close();
    // Waits a whole video length after the early close, so a reward still pending from the closed
    // video would show up in the list.
    StepSeconds(SimulatedAdsProvider::RewardBasedVideoSeconds);
    EXPECT_EQ(events, (Events{"Loaded", "Opened", "Started", "Closed"}));
}

TEST_F(SimulatedAdsProviderTest, BannerStripShowsOnceLoadedAndShownAtItsPosition) {
    SimulatedAdsProvider& ads = Install(Behaviour::Fill);
    const AdHandle banner = ads.CreateBanner("unit", engine::AdPosition::Bottom);
    ads.LoadBanner(banner, {});
    // Shown before it has loaded: the request is remembered, and the strip appears after the load
    // without a second call.
    ads.ShowBanner(banner);
    Step();
    EXPECT_FALSE(ads.bannerVisible()) << "not loaded yet";
    StepSeconds(1.05);
    EXPECT_TRUE(ads.bannerVisible());
    ads.HideBanner(banner);
    EXPECT_FALSE(ads.bannerVisible());
    ads.ShowBanner(banner);
    // Destroyed while asked to be visible, so the strip must go without a HideBanner.
    ads.DestroyBanner(banner);
    EXPECT_FALSE(ads.bannerVisible());
}

TEST_F(SimulatedAdsProviderTest, GameUnderAFullScreenAdReadsNoInputButItsButtonsDo) {
    SimulatedAdsProvider& ads = Install(Behaviour::Fill);
    const AdHandle interstitial = ads.CreateInterstitial("unit");
    ads.LoadInterstitial(interstitial, {});
    StepSeconds(1.05);
    ads.ShowInterstitial(interstitial);
    Step();
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    engine::InputScript::Touch(0, engine::TouchPhase::Began, {10.0f, 500.0f});
    Step();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_EQ(engine::Input::touchCount(), 0);
    // Lifts finger 0 again, since the tap on the close button below uses the same finger.
    engine::InputScript::Touch(0, engine::TouchPhase::Ended, {10.0f, 500.0f});
    StepSeconds(SimulatedAdsProvider::InterstitialCloseSeconds);

    // The close button is reached through the UI, as a player taps it.
    ASSERT_NE(ads.overlay().closeButton(), nullptr);
    // Brings the layout up to date before the button's rectangle is read from it.
    engine::Canvas::ForceUpdateCanvases();
    const auto* rect = ads.overlay().closeButton()->rectTransform();
    const engine::Rect r = rect->rect();
    // The rectangle is in the button's own space, so its middle is found there first, then taken
    // to world and to screen. With x -20 and width 40, for example, the middle is 0.
    const engine::Vector3 centre = engine::Canvas::WorldToScreenPoint(
        rect->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f}));
    engine::InputScript::Tap(0, {centre.x, centre.y});
    Step(2);
    EXPECT_EQ(ads.fullScreenAd(), 0u);
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step();
    // The same key press that was hidden under the ad is now read, so it was the ad that held it
    // back.
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

} // namespace
