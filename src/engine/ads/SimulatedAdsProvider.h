// An ads provider that runs inside the game: ads load after a delay of real time, show as the
// engine's overlay (AdsOverlay) and report their events in the provider's order, on the main
// thread. It can be told to fill every request, fill none, load slowly or fail every show.
#pragma once

#include "engine/ads/AdsOverlay.h"
#include "engine/ads/AdsProvider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SimulatedAdsProvider : public AdsProvider {
public:
    enum class Behaviour : int32_t { Fill, NoFill, Slow, Fail };

    static constexpr double LoadSeconds = 1.0;
    static constexpr double SlowLoadSeconds = 5.0;
    // An interstitial can be closed this long after it opened.
    static constexpr double InterstitialCloseSeconds = 2.0;
    // A rewarded video pays when it has run this long.
    static constexpr double RewardBasedVideoSeconds = 5.0;

    static constexpr const char* NoFillMessage = "No fill";
    static constexpr const char* ShowFailedMessage = "The ad could not be shown";

    explicit SimulatedAdsProvider(Behaviour behaviour = Behaviour::Fill);
    ~SimulatedAdsProvider() override;

    // The installed simulated provider, for those who tap its overlay (the bot); null otherwise.
    static SimulatedAdsProvider* Active() { return _active; }

    void Initialize(const std::string& appId) override;
    bool initialized() const override { return _initialized; }
    void SetListener(AdHandle ad, Listener listener) override;

    AdHandle CreateBanner(const std::string& adUnitId, AdPosition position) override;
    void LoadBanner(AdHandle banner, const AdRequest& request) override;
    void ShowBanner(AdHandle banner) override;
    void HideBanner(AdHandle banner) override;
    void DestroyBanner(AdHandle banner) override;

    AdHandle CreateInterstitial(const std::string& adUnitId) override;
    void LoadInterstitial(AdHandle interstitial, const AdRequest& request) override;
    bool IsInterstitialLoaded(AdHandle interstitial) const override;
    void ShowInterstitial(AdHandle interstitial) override;
    void DestroyInterstitial(AdHandle interstitial) override;

    AdHandle RewardBasedVideo() override;
    void LoadRewardBasedVideo(const AdRequest& request, const std::string& adUnitId) override;
    bool IsRewardBasedVideoLoaded() const override;
    void ShowRewardBasedVideo() override;

    void Poll() override;
    bool fullScreenAdShowing() const override { return _fullScreen != 0; }

    Behaviour behaviour() const { return _behaviour; }
    // The full-screen ad on screen; 0 when none.
    AdHandle fullScreenAd() const { return _fullScreen; }
    // The full-screen ad is the rewarded video.
    bool videoShowing() const { return _fullScreen != 0 && _fullScreen == _rewardBasedVideo; }
    // The rewarded video on screen has paid.
    bool rewardPaid() const { return _fullScreen != 0 && _rewardPaid; }
    // Whether the full-screen ad may be closed now (an interstitial after its first seconds).
    bool CanClose() const;
    // What the close button does: closes the full-screen ad when it may be closed.
    void Close();
    // What the advertiser's link does: the player leaves the game for the advertiser.
    void LeaveApplication();
    // The banner strip is on screen (loaded and shown).
    bool bannerVisible() const;
    // The request the ad was last loaded with.
    const AdRequest* LastRequest(AdHandle ad) const;
    const AdsOverlay& overlay() const { return _overlay; }

private:
    enum class Kind { Banner, Interstitial, RewardBasedVideo };
    struct Ad {
        AdHandle handle = 0;
        Kind kind = Kind::Banner;
        std::string adUnitId;
        AdPosition position = AdPosition::Bottom;
        bool loading = false;
        bool loaded = false;
        bool shown = false; // banners: asked to show
        AdRequest request;
        Listener listener;
        uint32_t listenerVersion = 0; // bumped by SetListener
    };
    struct Pending {
        double due = 0.0; // real time
        uint64_t order = 0;
        AdHandle ad = 0;
        AdEvent event = AdEvent::Loaded;
        const char* message = "";
    };

    AdHandle Create(Kind kind, const std::string& adUnitId, AdPosition position);
    Ad* Find(AdHandle handle);
    const Ad* Find(AdHandle handle) const;
    void Load(AdHandle handle, const AdRequest& request);
    void Queue(AdHandle ad, AdEvent event, double delay, const char* message = "");
    void Cancel(AdHandle ad, AdEvent event);
    // The earliest due event, or -1.
    int NextDue(double now) const;
    void ShowFullScreen(Ad& ad);
    void SyncBanner();

    static inline SimulatedAdsProvider* _active = nullptr;

    Behaviour _behaviour;
    bool _initialized = false;
    std::vector<Ad> _ads;
    std::vector<Pending> _pending;
    AdHandle _nextHandle = 1;
    AdHandle _rewardBasedVideo = 0;
    uint64_t _nextOrder = 0;
    AdHandle _fullScreen = 0;
    double _fullScreenSince = 0.0;
    bool _rewardPaid = false;
    AdsOverlay _overlay;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::SimulatedAdsProvider::Behaviour,
                    {engine::SimulatedAdsProvider::Behaviour::Fill, "fill"},
                    {engine::SimulatedAdsProvider::Behaviour::NoFill, "nofill"},
                    {engine::SimulatedAdsProvider::Behaviour::Slow, "slow"},
                    {engine::SimulatedAdsProvider::Behaviour::Fail, "fail"});
