// The one place the game talks to the mobile ads provider: banner, interstitial and rewarded
// video, their pacing (cool-down, game overs before interstitials, the ad-free hour) and the
// age flags every request carries. In the editor there is no provider and videos pay at once;
// on the desktop there is none either. It also carries the custom banner: a page of the maker's
// ad server in a web view, probed once at start with an enciphered device query, shown in place
// of the provider's banner to adults.
#pragma once

#include "engine/ads/AdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/task/Task.h"
#include "engine/web/WebRequest.h"
#include "game/core/Singleton.h"
#include "game/marketing/AdReport.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class CanvasScaler;
class GameObject;
class RectTransform;
class WebView;
} // namespace engine

class AdController : public engine::Component, public Singleton<AdController> {
    DEEPSHOT_REFLECT(AdController);

public:
    enum class RewardBasedVideoAdType : int32_t {
        Currency = 0,
        AdsTemporarilyDisabled = 1,
        GameContinue = 2
    };
    using AdPosition = engine::AdPosition;
    // What an ad request carries, by the age range the age gate holds.
    using AdRequest = engine::AdRequest;

    // Coins a Currency video pays unless the scene sets another amount.
    static constexpr int32_t DefaultRewardAmount = 20;

    static constexpr const char* DateFormat = "MM/dd/yyyy hh:mm:ss tt";
    static constexpr const char* BannerDisabledError = "Ad Error - Must enable admob banner ad.";
    static constexpr const char* InterstitialDisabledError =
        "Ad Error - Must enable admob interstitial ad.";
    static constexpr const char* RewardBasedVideoDisabledError =
        "Ad Error - Must enable admob reward based video ad.";

    // Singleton rule, then Setup.
    void Awake() override;
    // The provider's events stop reaching a controller that is gone.
    void OnDestroy() override;

    // Starts the provider on a phone; requests no ad (that waits for the age range).
    void Setup();
    // Creates and loads the enabled provider ads; the age gate calls it once the range is known.
    void SetupAdmob();
    // The feed's rule: no custom banner for players under 18.
    void CustomBannerPrivacyCheck();

    // Shows the custom banner, else the provider's; nothing while ads are paused or offline.
    void DisplayBanner();
    void HideBanner();
    // Shows an interstitial when the pacing allows; the cool-down starts even when none shows.
    void DisplayInterstitial();
    // Only reports the switched-off error.
    void HideInterstitial();
    // Shows a rewarded video paying out kind. In the editor the reward is granted at once.
    void DisplayRewardBasedVideo(RewardBasedVideoAdType kind);
    // False while no rewarded-video object exists; in the editor a video is always at hand.
    bool IsRewardBasedVideoAdLoaded() const;
    // Reloads a missing interstitial or rewarded video (not in the editor, not offline).
    void CheckInternetConnectionAndRequest();
    // Starts the ad-free hour; a second call while it runs keeps the first start moment.
    void AdsTemporarilyDisabled();

    // Provider events, delivered on the main thread (reward before close).
    void HandleInterstitialClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoFailedToLoad();
    // A shown interstitial that fails gives the sound back (no close will come).
    void HandleInterstitialFailedToLoad();

    // The custom banner feed. The ad canvas follows the screen's density (dpi / 160).
    void UpdateAdCanvasScalar();
    // The feed template with the enciphered, Base64 and URL-escaped query in place of
    // "{dataobject}"; the template itself is kept, so every call gives the same address.
    std::string GetFeedURL() const;
    // Identifier, product name, local IPv4 address, device model and unique id, joined by "|".
    std::string GetQueryStringParameter() const;
    // Rijndael-256 (32-byte block and key) in CBC with zero padding, in standard Base64; empty
    // when the key or vector setting is unusable.
    std::string EncryptAes(const std::string& queryString) const;
    // Anchors and pivot of the banner rectangle by _adPosition.
    void SetCustomAdPosition();
    // Whether the page is loaded and allowed (it may then be shown instead of the provider's).
    bool CustomAdInitialized() const { return _customAdInitialized; }
    const std::string& FeedURL() const { return _feedURL; }
    engine::WebView* CustomBannerWebView() const { return _customBannerAdvertisementWebView.get(); }

    // The request every ad of this run gets, from the age gate's range.
    static AdRequest BuildRequest();

    // Local wall-clock moments as whole seconds on a proleptic calendar, and their stored text.
    static int64_t LocalNow();
    static std::string FormatDateTime(int64_t localSeconds);
    // Empty for text not in DateFormat (or an impossible date).
    static std::optional<int64_t> ParseDateTime(const std::string& text);
    // Replaces the wall clock (tests); an empty function restores it.
    static void OverrideLocalNow(std::function<int64_t()> clock);

    bool CustomAdDisplaying() const { return _customAdDisplaying; }
    // The custom banner is loaded and allowed; the banner feed sets it.
    void SetCustomAdInitialized(bool initialized) { _customAdInitialized = initialized; }
    int32_t AndroidTorvaneId() const { return _androidTorvaneId; }
    int32_t IOSTorvaneId() const { return _iOSTorvaneId; }
    const std::string& AndroidAdmobAppId() const { return _androidAdmobAppId; }
    const std::string& IOSAdmobAppId() const { return _iOSAdmobAppId; }
    bool AdmobBannerAd() const { return _admobBannerAd; }
    const std::string& AndroidAdmobBannerId() const { return _androidAdmobBannerId; }
    const std::string& IOSAdmobBannerId() const { return _iOSAdmobBannerId; }
    bool AdmobInterstitialAd() const { return _admobInterstitialAd; }
    const std::string& AndroidAdmobInterstitialId() const { return _androidAdmobInterstitialId; }
    const std::string& IOSAdmobInterstitialId() const { return _iOSAdmobInterstitialId; }
    bool AdmobRewardBasedVideoAd() const { return _admobRewardBasedVideoAd; }
    const std::string& AndroidAdmobRewardBasedVideoId() const {
        return _androidAdmobRewardBasedVideoId;
    }
    const std::string& IOSAdmobRewardBasedVideoId() const { return _iOSAdmobRewardBasedVideoId; }
    int32_t AdmobRewardBasedVideoRewardAmount() const { return _admobRewardBasedVideoRewardAmount; }
    bool InterstitialReady() const { return _interstitialReady; }
    RewardBasedVideoAdType LastRewardBasedVideoAdType() const { return _rewardBasedVideoAdType; }
    // Whether the provider was started (never in the editor).
    bool ProviderInitialized() const { return _providerInitialized; }
    // Every request and show of this run, for the run report.
    const AdReport& Report() const { return _report; }

    // Identifier clean-up when the settings are edited: white space removed.
    void OnValidate();

private:
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    engine::Task NextInterstitialTimer();
    // Prepares the hidden web view over the banner rectangle.
    void PrepareCustomBanner();
    // Probes the feed once; on status 200 for an adult the page is loaded into the web view.
    engine::Task RequestFeed(engine::WebRequestPtr request);
    // The custom banner is not used for this run; one log line says why (never the address).
    void RefuseCustomBanner(const std::string& why);
    // Outside the editor the missing provider is logged once, naming the first thing it missed.
    void LogNoProvider(const char* what);

    RewardBasedVideoAdType _rewardBasedVideoAdType = RewardBasedVideoAdType::Currency;
    bool _rewardBasedVideoAdGameContinueRewarded = false;
    AdPosition _adPosition = AdPosition::Bottom;
    bool _customAdInitialized = false;
    bool _customAdDisplaying = false;
    int32_t _androidTorvaneId = 0;
    int32_t _iOSTorvaneId = 0;
    std::string _androidAdmobAppId;
    std::string _iOSAdmobAppId;
    bool _admobBannerAd = true;
    std::string _androidAdmobBannerId;
    std::string _iOSAdmobBannerId;
    bool _admobInterstitialAd = true;
    bool _interstitialReady = true;
    float _secondsUntilNextInterstitial = 120.0f;
    std::string _androidAdmobInterstitialId;
    std::string _iOSAdmobInterstitialId;
    bool _admobRewardBasedVideoAd = true;
    std::string _androidAdmobRewardBasedVideoId;
    std::string _iOSAdmobRewardBasedVideoId;
    int32_t _admobRewardBasedVideoRewardAmount = DefaultRewardAmount;

    // Custom banner. Key, vector and template come from settings.json ("adServer"), never code.
    engine::Ref<engine::CanvasScaler> _advertismentScaler;
    engine::Ref<engine::GameObject> _customBannerAdvertisementObject;
    engine::Ref<engine::RectTransform> _customBannerAdvertisementRect;
    engine::Ref<engine::WebView> _customBannerAdvertisementWebView;
    std::string _aesKey;
    std::string _aesIvBase64;
    std::string _feedBaseURL;
    std::string _feedURL;
    double _feedTimeoutSeconds = engine::WebRequest::DefaultTimeoutSeconds; // real seconds
    engine::TaskHandle _requestFeedTask;

    // The provider's objects; 0 while absent (always without a provider).
    bool _providerInitialized = false;
    engine::AdHandle _bannerView = 0;
    engine::AdHandle _interstitialAd = 0;
    engine::AdHandle _rewardBasedVideoAd = 0;
    bool _loggedNoProvider = false;
    // The interstitial is on screen with the sound off, until it closes or fails.
    bool _interstitialShowing = false;

    AdReport _report;
    // The report's entries of the full-screen ads now showing; -1 when none.
    int _interstitialShow = -1;
    int _rewardBasedVideoShow = -1;
    // The report's entries of the latest request of each kind; -1 when none.
    int _bannerRequest = -1;
    int _interstitialRequest = -1;
    int _rewardBasedVideoRequest = -1;
    bool _bannerLoaded = false; // only for the report: the provider shows a banner once loaded

    engine::TaskHandle _nextInterstitialTask;
};

DEEPSHOT_ENUM_NAMES(AdController::RewardBasedVideoAdType,
                    {AdController::RewardBasedVideoAdType::Currency, "Currency"},
                    {AdController::RewardBasedVideoAdType::AdsTemporarilyDisabled,
                     "AdsTemporarilyDisabled"},
                    {AdController::RewardBasedVideoAdType::GameContinue, "GameContinue"});
