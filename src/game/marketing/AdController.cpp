// The ads rules on the installed provider: which ad may show when, the sound around full-screen
// ads, what each rewarded video pays, the age flags of a request, the ad-free hour's stored
// moment, and the editor's direct grant of rewards; and the custom banner feed: the enciphered
// query, the probe, the page in its web view and its place.
#include "game/marketing/AdController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Rijndael.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/web/Uri.h"
#include "engine/web/WebView.h"
#include "game/core/GameController.h"
#include "game/debug/Debug.h"
#include "game/presentation/AudioController.h"
#include "game/privacy/UIPrivacyController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameContinue.h"
#include "game/ui/UIInfo.h"
#include "game/util/StringExtension.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace {

using AgeRangeType = UIPrivacyController::AgeRangeType;
using UIType = UIController::UIType;

// Holds the replacement clock that LocalNow asks first. An empty function means the system clock,
// and the function-local static is built on first use, so it does not depend on the start-up order
// of other globals.
std::function<int64_t()>& LocalClock() {
    static std::function<int64_t()> clock;
    return clock;
}

// GetFeedURL replaces this marker in the feed address with the enciphered query; an address
// without it yields no feed URL at all.
constexpr const char* FeedMarker = "{dataobject}";

// Prefers the running privacy controller and falls back on the stored age range, so the answer is
// available even when that controller does not exist.
AgeRangeType CurrentAgeRange() {
    const UIPrivacyController* gate = UIPrivacyController::Instance();
    return gate != nullptr ? gate->AgeRange() : UIPrivacyController::StoredAgeRange();
}

// None counts as not under eighteen, in line with BuildRequest, which adds no age flag for it.
bool UnderEighteen(AgeRangeType range) {
    return range == AgeRangeType::YoungerThanThirteen || range == AgeRangeType::ThirteenToSeventeen;
}

bool OnPhone() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    return platform == engine::RuntimePlatform::Android ||
           platform == engine::RuntimePlatform::IPhonePlayer;
}

// The game controller's own check wins when there is one; the device's reachability is the
// fallback.
bool Online() {
    if (const GameController* game = GameController::Instance()) {
        return game->CheckInternetAvailability();
    }
    return engine::Device::IsNetworkReachable();
}

// Points into the save controller's own data, so it must not be kept past the call. Null means
// there is no save controller, and the callers then treat ads as neither paused nor delayed.
SaveGameData* Save() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

bool AdsPaused() {
    const SaveGameData* data = Save();
    return data != nullptr && data->AdsTemporarilyDisabled;
}

// Display as the fallback is neither GameOver nor GameContinue, so without a UI controller a
// closed video still brings the sound back and a failed load ends no run.
UIType ActiveUI() {
    const UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->ActiveUI() : UIType::Display;
}

// Returns the message as shown; empty when the dialog could not open.
std::string ShowNoVideoMessage() {
    const UIController* ui = UIController::Instance();
    auto* info = ui != nullptr ? dynamic_cast<UIInfo*>(ui->UIInfo()) : nullptr;
    // The cast gives null both for a missing dialog and for one of another type, so either case
    // ends here.
    if (info == nullptr) {
        return {};
    }
    info->FailedToLoadRewardBasedVideoAd();
    const engine::Text* content = info->ContentText();
    // The active UI is read after the request to open, because only then does it tell whether the
    // dialog really came up; otherwise the text would be reported without having been seen.
    return ui->ActiveUI() == UIType::Info && content != nullptr ? content->text() : std::string();
}

// Anything but Loaded reads as "failed", so callers must filter for Loaded and FailedToLoad before
// asking.
const char* LoadOutcome(engine::AdEvent event) {
    return event == engine::AdEvent::Loaded ? "loaded" : "failed";
}

// The continue is lost: the offer closes and the run ends on the game-over screen.
void EndRunOnGameOver() {
    if (UIController* ui = UIController::Instance()) {
        ui->UIHide();
        ui->DisplayUIGameOver();
    }
}

// Counts days from 1970-01-01, which is 0; 1970-02-01 is 31. The date must be a valid one, which
// ParseDateTime checks before calling. The 64-bit result lets callers multiply by 86400 without
// overflowing an int.
int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    const std::chrono::sys_days days =
        std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
    return days.time_since_epoch().count();
}

// Builds the number digit by digit: "07" goes 0, then 0 * 10 + 7 = 7. The caller must make sure
// that at + count lies within the text, and must not use out after a false return, since it then
// holds a partial value.
bool ReadDigits(const std::string& text, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    return true;
}

void RestoreAudio() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetAudioToNormalValue();
    }
}

// Asked for at each use instead of being stored, and it may be null, so every caller in this code
// tests it first.
engine::AdsProvider* Provider() {
    return engine::AdsProvider::Current();
}

const char* RewardName(AdController::RewardBasedVideoAdType kind) {
    return engine::EnumToName(kind).data();
}

} // namespace

void AdController::Awake() {
    // A duplicate stops here, before Setup, so it starts neither the provider nor a second feed
    // request.
    if (!ClaimInstance(this)) {
        return;
    }
    AdReport::Register();
    Setup();
}

void AdController::OnDestroy() {
    // A duplicate holds no handles; the instance's listeners point at it.
    if (engine::AdsProvider* provider = Provider()) {
        // The listeners capture this, so they have to be emptied before the object goes; an event
        // arriving later would call into freed memory. A handle of 0 means that the ad was never
        // created.
        for (engine::AdHandle ad : {_bannerView, _interstitialAd, _rewardBasedVideoAd}) {
            if (ad != 0) {
                provider->SetListener(ad, {});
            }
        }
    }
}

// Strips whitespace from the ad identifiers in place. Setup runs it again before the provider sees
// them, so a stray space in the component's data cannot spoil an id at run time.
void AdController::OnValidate() {
    for (std::string* id :
         {&_androidAdmobAppId, &_iOSAdmobAppId, &_androidAdmobBannerId, &_iOSAdmobBannerId,
          &_androidAdmobInterstitialId, &_iOSAdmobInterstitialId, &_androidAdmobRewardBasedVideoId,
          &_iOSAdmobRewardBasedVideoId}) {
        *id = StringExtension::RemoveWhiteSpaces(*id);
    }
}

// Warns once per controller: the flag silences later calls, as the first message already speaks
// for every later request. The editor stays quiet, since running without a provider is normal
// there.
void AdController::LogNoProvider(const char* what) {
    if (engine::Application::isEditor() || _loggedNoProvider) {
        return;
    }
    _loggedNoProvider = true;
    Debug::LogWarning(std::string("AdController - no ads provider in this build: ") + what +
                      " and every later ad request do nothing");
}

// Starts the provider on phones and the custom banner's probe on every platform. The provider's
// own ads are not requested here; that waits for SetupAdmob.
void AdController::Setup() {
    OnValidate();
    // Has to come before the feed request and SetCustomAdPosition, which use the web view and the
    // rectangle found here.
    PrepareCustomBanner();
    if (OnPhone()) {
        if (engine::AdsProvider* provider = Provider()) {
            provider->Initialize(_androidAdmobAppId);
            _providerInitialized = true;
        } else {
            LogNoProvider("starting the provider");
        }
    }
    UpdateAdCanvasScalar();
    _aesKey = engine::Settings::GetString("adServer", "aesKey");
    _aesIvBase64 = engine::Settings::GetString("adServer", "aesIvBase64");
    _feedBaseURL = engine::Settings::GetString("adServer", "feedUrl");
    // No feed address: no custom banner and no traffic.
    if (!_feedBaseURL.empty()) {
        // Kept as a member because RequestFeed loads this same address into the web view once the
        // probe has succeeded.
        _feedURL = GetFeedURL();
        if (!Online()) {
            RefuseCustomBanner("no connection");
        } else if (_feedURL.empty()) {
            RefuseCustomBanner("the key, vector or feed address setting is not usable");
        } else {
            // This request is a probe: only its result and status are looked at, and the web view
            // then fetches the page itself.
            engine::WebRequestPtr request = engine::WebRequest::Get(_feedURL);
            request->set_timeout(_feedTimeoutSeconds);
            _requestFeedTask = StartTask(RequestFeed(std::move(request)));
        }
    }
    SetCustomAdPosition();
}

void AdController::PrepareCustomBanner() {
    engine::GameObject* banner = _customBannerAdvertisementObject.get();
    if (banner == nullptr) {
        return;
    }
    banner->SetActive(true);
    _customBannerAdvertisementRect = banner->rectTransform();
    // The desktop web view draws into its own object, so it sits on the banner object and is
    // laid over that rectangle by the UI itself.
    _customBannerAdvertisementWebView = banner->GetComponent<engine::WebView>();
    if (_customBannerAdvertisementWebView.get() != nullptr) {
        _customBannerAdvertisementWebView->Hide();
        _customBannerAdvertisementWebView->set_enabled(false);
    }
    // The banner ends up inactive whatever state it started in, and DisplayBanner turns it on
    // again when it is wanted.
    banner->SetActive(false);
}

void AdController::UpdateAdCanvasScalar() {
    _advertismentScaler = gameObject()->GetComponentInChildren<engine::CanvasScaler>(true);
    if (_advertismentScaler.get() != nullptr) {
        // 160 dpi is scale 1, as with Android's density-independent pixels, so a 320 dpi screen
        // gets 2.0 and the ad canvas keeps roughly the same physical size.
        _advertismentScaler->set_scaleFactor(engine::Device::dpi() / 160.0f);
    }
}

// Joins five fields with "|" in a fixed order that the receiver of the query has to share: id,
// product name, local address, device model, device identifier. The name is lowered byte by byte,
// and the unsigned char parameter matters because tolower is undefined for negative values.
std::string AdController::GetQueryStringParameter() const {
    std::string product = engine::Application::productName();
    std::transform(product.begin(), product.end(), product.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::to_string(_androidTorvaneId) + "|" + product + "|" +
           engine::Device::LocalIPv4Address() + "|" + engine::Device::deviceModel() + "|" +
           engine::Device::deviceUniqueIdentifier();
}

std::string AdController::EncryptAes(const std::string& queryString) const {
    const std::optional<std::vector<uint8_t>> iv = engine::Base64::Decode(_aesIvBase64);
    // The fixed-size spans below require exactly KeyBytes and BlockBytes elements, and a wrong
    // length would be undefined behaviour, so it is turned away here with an empty result. The key
    // setting is used as raw characters while the vector is Base64, and !iv is tested before iv is
    // read.
    if (_aesKey.size() != engine::Rijndael::KeyBytes || !iv ||
        iv->size() != engine::Rijndael::BlockBytes) {
        return "";
    }
    const auto* key = reinterpret_cast<const uint8_t*>(_aesKey.data());
    const auto* plain = reinterpret_cast<const uint8_t*>(queryString.data());
    const std::vector<uint8_t> cipher = engine::Rijndael::EncryptCbcZeroPadding(
        std::span<const uint8_t, engine::Rijndael::KeyBytes>(key, engine::Rijndael::KeyBytes),
        std::span<const uint8_t, engine::Rijndael::BlockBytes>(iv->data(),
                                                               engine::Rijndael::BlockBytes),
        std::span<const uint8_t>(plain, queryString.size()));
    return engine::Base64::Encode(cipher);
}

// Puts the enciphered query where the marker stands. An empty result means that the key or vector
// was unusable or the marker absent, and Setup then refuses the custom banner without sending
// anything.
std::string AdController::GetFeedURL() const {
    const std::string data = EncryptAes(GetQueryStringParameter());
    const size_t at = _feedBaseURL.find(FeedMarker);
    if (data.empty() || at == std::string::npos) {
        return "";
    }
    // The template stays as it is: writing the filled address over it would leave no marker
    // for a later call, which would then send the old query.
    std::string url = _feedBaseURL;
    // Base64 text can contain "+", "/" and "=", which have meanings of their own in an address, so
    // it is escaped before it goes in.
    url.replace(at, std::char_traits<char>::length(FeedMarker),
                engine::Uri::EscapeDataString(data));
    return url;
}

// Probes the feed, then loads the page and watches it finish. The request is taken by value so
// that the coroutine's frame owns it while suspended; a reference could outlive what it refers to.
engine::Task AdController::RequestFeed(engine::WebRequestPtr request) {
    co_await request->Send();
    // The age is looked at after the wait, since the player may have answered the age question
    // while the probe was under way.
    if (UnderEighteen(CurrentAgeRange())) {
        _customAdInitialized = false;
        co_return;
    }
    if (request->result() != engine::WebRequest::Result::Success ||
        request->responseCode() != 200) {
        // Tells a server that answered from one that was not reached: a 404 is logged as "status
        // 404", a broken connection with the request's own error text.
        const bool answered = request->result() == engine::WebRequest::Result::Success ||
                              request->result() == engine::WebRequest::Result::ProtocolError;
        RefuseCustomBanner(answered ? "status " + std::to_string(request->responseCode())
                                    : request->error());
        co_return;
    }
    // The copied Ref is tested again after the wait below, because the view may be destroyed while
    // the page loads.
    const engine::Ref<engine::WebView> view = _customBannerAdvertisementWebView;
    if (view.get() == nullptr) {
        RefuseCustomBanner("no web view");
        co_return;
    }
    view->LoadURL(_feedURL);
    view->Hide();
    // Set before the page has finished, so DisplayBanner may already choose the custom banner
    // while it loads; a failed load takes this back below.
    _customAdInitialized = true;
    CustomBannerPrivacyCheck();
    // A named wait: GCC 12 destroys a braced temporary with a capturing lambda twice here.
    engine::WaitUntil pageDone{[view] {
        // A view that has gone counts as finished; without that test the wait would poll a
        // destroyed object.
        return view.get() == nullptr || view->Poll() != engine::WebView::LoadState::Loading;
    }};
    co_await pageDone;
    if (view.get() == nullptr || view->loadState() == engine::WebView::LoadState::Failed) {
        // Hiding must come before refusing: HideBanner touches the custom banner only while
        // _customAdInitialized is true, and RefuseCustomBanner clears it. In the other order a
        // failed page would stay on screen.
        HideBanner();
        RefuseCustomBanner("the page did not load: " +
                           (view.get() != nullptr ? view->loadError() : std::string("no view")));
    }
}

// With the flag cleared, DisplayBanner falls through to the provider's banner if one was
// requested.
void AdController::RefuseCustomBanner(const std::string& why) {
    _customAdInitialized = false;
    Debug::LogWarning("AdController - no custom banner this run: " + why);
}

void AdController::SetCustomAdPosition() {
    if (_customBannerAdvertisementRect.get() == nullptr) {
        return;
    }
    // Equal anchors make the banner's size independent of its parent's, and the matching pivot
    // lines up the same point of both. At a corner, the banner's own corner sits on the parent's
    // and the rest reaches inward.
    const engine::Vector2 point = engine::AdPositionAnchor(_adPosition);
    _customBannerAdvertisementRect->set_anchorMin(point);
    _customBannerAdvertisementRect->set_anchorMax(point);
    _customBannerAdvertisementRect->set_pivot(point);
}

// Creates each enabled kind of ad and starts its first load. CheckInternetConnectionAndRequest
// skips kinds whose handle is still 0, so outside the editor it retries nothing until this has
// run.
void AdController::SetupAdmob() {
    if (_admobBannerAd) {
        RequestBanner();
        HideBanner();
    }
    if (_admobInterstitialAd) {
        RequestInterstitial();
        HideInterstitial();
    }
    if (_admobRewardBasedVideoAd) {
        RequestRewardBasedVideo();
    }
}

// Withdraws the custom banner once the player is known to be under eighteen. HideBanner runs while
// _customAdInitialized is still set, because it would otherwise skip the custom banner.
void AdController::CustomBannerPrivacyCheck() {
    if (UnderEighteen(CurrentAgeRange())) {
        if (_customAdDisplaying) {
            HideBanner();
        }
        _customAdInitialized = false;
        _customAdDisplaying = false;
    }
}

// Built afresh for each load, so a changed age range takes effect with the next request; ads
// already loaded keep the flags they were asked for with.
AdController::AdRequest AdController::BuildRequest() {
    const UIPrivacyController* gate = UIPrivacyController::Instance();
    const AgeRangeType range =
        gate != nullptr ? gate->AgeRange() : UIPrivacyController::StoredAgeRange();
    AdRequest request;
    switch (range) {
    case AgeRangeType::YoungerThanThirteen:
        // Under thirteen the request is tagged as child-directed and limited to PG; from thirteen
        // to seventeen it carries the under-age-of-consent tag and a T limit instead. Exactly one
        // of these sets applies.
        request.TagForChildDirectedTreatment = true;
        request.Extras.emplace_back("max_ad_content_rating", "PG");
        break;
    case AgeRangeType::ThirteenToSeventeen:
        request.Extras.emplace_back("tag_for_under_age_of_consent", "true");
        request.Extras.emplace_back("max_ad_content_rating", "T");
        break;
    case AgeRangeType::None:
    case AgeRangeType::EighteenAndOlder:
        break;
    }
    return request;
}

void AdController::RequestBanner() {
    engine::AdsProvider* provider = Provider();
    if (provider == nullptr) {
        LogNoProvider("the banner request");
        return;
    }
    if (_bannerView != 0) {
        // The old banner is destroyed before its handle is overwritten, since nothing else here
        // remembers it.
        provider->DestroyBanner(_bannerView);
    }
    _bannerView = provider->CreateBanner(_androidAdmobBannerId, _adPosition);
    // None of the banner's events changes anything the game reads; the report notes them.
    _bannerLoaded = false;
    provider->SetListener(_bannerView, [this](engine::AdEvent event, const char* message) {
        if (event == engine::AdEvent::Loaded || event == engine::AdEvent::FailedToLoad) {
            _bannerLoaded = event == engine::AdEvent::Loaded;
            _report.SettleRequest(_bannerRequest, LoadOutcome(event), message);
        }
    });
    const AdRequest request = BuildRequest();
    // The listener settles whatever _bannerRequest points at, so the report entry must exist
    // before the load starts; an answer arriving during LoadBanner would otherwise settle the
    // previous request.
    _bannerRequest = _report.Request("banner", request);
    provider->LoadBanner(_bannerView, request);
    // A banner stays hidden until DisplayBanner asks for it, even if it finishes loading earlier.
    provider->HideBanner(_bannerView);
}

// Replaces the interstitial with a new one and starts its load. It also runs after each closed ad,
// so that the next one can load while the game goes on.
void AdController::RequestInterstitial() {
    engine::AdsProvider* provider = Provider();
    if (provider == nullptr) {
        LogNoProvider("the interstitial request");
        return;
    }
    if (_interstitialAd != 0) {
        provider->DestroyInterstitial(_interstitialAd);
    }
    _interstitialAd = provider->CreateInterstitial(_androidAdmobInterstitialId);
    provider->SetListener(_interstitialAd, [this](engine::AdEvent event, const char* message) {
        // FailedToLoad during a show speaks of the show, not of the request, so it is left to
        // HandleInterstitialFailedToLoad, which settles the show entry instead.
        if (event == engine::AdEvent::Loaded ||
            (event == engine::AdEvent::FailedToLoad && !_interstitialShowing)) {
            _report.SettleRequest(_interstitialRequest, LoadOutcome(event), message);
        }
        switch (event) {
        case engine::AdEvent::Opened:
            _report.Settle(_interstitialShow, "opened");
            break;
        case engine::AdEvent::Closed:
            HandleInterstitialClosed();
            break;
        case engine::AdEvent::FailedToLoad:
            HandleInterstitialFailedToLoad();
            break;
        default:
            break;
        }
    });
    const AdRequest request = BuildRequest();
    _interstitialRequest = _report.Request("interstitial", request);
    provider->LoadInterstitial(_interstitialAd, request);
}

void AdController::RequestRewardBasedVideo() {
    engine::AdsProvider* provider = Provider();
    if (provider == nullptr) {
        LogNoProvider("the rewarded-video request");
        return;
    }
    // The provider has a single rewarded video, so it is fetched and given its listener once;
    // later calls only start another load on it.
    if (_rewardBasedVideoAd == 0) {
        _rewardBasedVideoAd = provider->RewardBasedVideo();
        provider->SetListener(
            _rewardBasedVideoAd, [this](engine::AdEvent event, const char* message) {
                // A show index below 0 means that no video is being shown, and only then does a
                // failure belong to the request.
                if (event == engine::AdEvent::Loaded ||
                    (event == engine::AdEvent::FailedToLoad && _rewardBasedVideoShow < 0)) {
                    _report.SettleRequest(_rewardBasedVideoRequest, LoadOutcome(event), message);
                }
                switch (event) {
                case engine::AdEvent::Opened:
                    _report.Settle(_rewardBasedVideoShow, "opened");
                    break;
                case engine::AdEvent::Rewarded:
                    // Settled before the reward is paid, so that the Closed event that follows
                    // finds "rewarded" and not "opened", and does not mark the video as closed
                    // early.
                    _report.Settle(_rewardBasedVideoShow, "rewarded");
                    HandleRewardBasedVideoRewarded();
                    break;
                case engine::AdEvent::Closed:
                    HandleRewardBasedVideoClosed();
                    break;
                case engine::AdEvent::FailedToLoad:
                    HandleRewardBasedVideoFailedToLoad();
                    break;
                default:
                    break;
                }
            });
    }
    const AdRequest request = BuildRequest();
    _rewardBasedVideoRequest = _report.Request("rewardBasedVideo", request);
    provider->LoadRewardBasedVideo(request, _androidAdmobRewardBasedVideoId);
}

// Picks one banner: the custom one if its probe succeeded, else the provider's. Paused ads or a
// missing connection stop both, and the pause is the reason reported when both hold.
void AdController::DisplayBanner() {
    if (!_admobBannerAd) {
        Debug::LogError(BannerDisabledError);
        return;
    }
    if (AdsPaused() || !Online()) {
        _report.Show("banner", AdsPaused() ? "adsPaused" : "offline");
        return;
    }
    if (_customAdInitialized) {
        if (engine::GameObject* banner = _customBannerAdvertisementObject.get()) {
            banner->SetActive(true);
        }
        if (_customBannerAdvertisementWebView.get() != nullptr) {
            _customBannerAdvertisementWebView->set_enabled(true);
            _customBannerAdvertisementWebView->Show();
        }
        _customAdDisplaying = true;
        _report.Show("banner", "custom");
        return;
    }
    engine::AdsProvider* provider = Provider();
    if (_bannerView != 0 && provider != nullptr) {
        provider->ShowBanner(_bannerView);
        // _bannerLoaded affects only the report; the provider is asked to show the banner either
        // way.
        _report.Show("banner", _bannerLoaded ? "shown" : "notLoaded");
    }
}

// Hides the custom banner and the provider's alike, whichever is up, so callers need not know
// which one DisplayBanner chose.
void AdController::HideBanner() {
    if (!_admobBannerAd) {
        return;
    }
    if (_customAdInitialized) {
        if (_customBannerAdvertisementWebView.get() != nullptr) {
            _customBannerAdvertisementWebView->Hide();
            _customBannerAdvertisementWebView->set_enabled(false);
        }
        if (engine::GameObject* banner = _customBannerAdvertisementObject.get()) {
            banner->SetActive(false);
        }
        _customAdDisplaying = false;
    }
    if (engine::AdsProvider* provider = Provider(); provider != nullptr && _bannerView != 0) {
        provider->HideBanner(_bannerView);
    }
}

void AdController::DisplayInterstitial() {
    if (!_admobInterstitialAd) {
        Debug::LogError(InterstitialDisabledError);
        return;
    }
    const SaveGameData* data = Save();
    // Three things hold an interstitial back: the ad-free pause, a delay counter above 0 and the
    // cool-down. The report names the pause first, then the cool-down, and the counter only when
    // neither of those applies.
    if (AdsPaused() || (data != nullptr && data->AdsDelayCounter > 0) || !_interstitialReady) {
        _report.Show("interstitial", AdsPaused()          ? "adsPaused"
                                     : _interstitialReady ? "adsDelayCounter"
                                                          : "coolDown");
        return;
    }
    // The cool-down starts before the network and load checks, so an attempt that shows nothing
    // uses it up as well. With _secondsUntilNextInterstitial at 60, a call 20 seconds later is
    // reported as "coolDown".
    _nextInterstitialTask = StartTask(NextInterstitialTimer());
    engine::AdsProvider* provider = Provider();
    if (_interstitialAd == 0 || provider == nullptr || !Online()) {
        _report.Show("interstitial", Online() ? "noInterstitial" : "offline");
        return;
    }
    // Showing one that has not loaded shows nothing and so never closes: the sound stays on.
    if (!provider->IsInterstitialLoaded(_interstitialAd)) {
        _report.Show("interstitial", "notLoaded");
        provider->ShowInterstitial(_interstitialAd);
        return;
    }
    _interstitialShow = _report.Show("interstitial", "pending");
    // Set before the provider is called, because a failure reported during that call has to find
    // the flag up in order to settle the show and bring the sound back.
    _interstitialShowing = true;
    if (AudioController* audio = AudioController::Instance()) {
        audio->StopAudio();
    }
    provider->ShowInterstitial(_interstitialAd);
}

engine::Task AdController::NextInterstitialTimer() {
    _interstitialReady = false;
    co_await engine::WaitForSeconds{_secondsUntilNextInterstitial};
    _interstitialReady = true;
}

// Only reports a disabled kind; an interstitial on screen ends with its own Closed event.
void AdController::HideInterstitial() {
    if (!_admobInterstitialAd) {
        Debug::LogError(InterstitialDisabledError);
    }
}

// Shows a video for one kind of reward. Nothing is paid here: the Rewarded event pays according to
// _rewardBasedVideoAdType, and the Closed event cleans up after it.
void AdController::DisplayRewardBasedVideo(RewardBasedVideoAdType kind) {
    if (!_admobRewardBasedVideoAd) {
        Debug::LogError(RewardBasedVideoDisabledError);
        return;
    }
    const char* reward = RewardName(kind);
    if (engine::Application::isEditor()) {
        // No provider in a desktop test run: the video counts as watched to the end.
        _report.Show("rewardBasedVideo", "granted", reward);
        // The handlers below read the kind from this member, so it is set first. They then run in
        // the order of a real video, reward before close, so a granted continue is not taken for a
        // skipped one.
        _rewardBasedVideoAdType = kind;
        HandleRewardBasedVideoRewarded();
        HandleRewardBasedVideoClosed();
        return;
    }
    if (!IsRewardBasedVideoAdLoaded()) {
        const int show = _report.Show("rewardBasedVideo", "notLoaded", reward);
        // The run ends before the message opens: EndRunOnGameOver calls UIHide, and the dialog
        // should come up over the game-over screen, not be followed by that hide.
        if (kind == RewardBasedVideoAdType::GameContinue) {
            EndRunOnGameOver();
        }
        _report.SetMessage(show, ShowNoVideoMessage());
        return;
    }
    engine::AdsProvider* provider = Provider();
    if (provider == nullptr || !Online()) {
        _report.Show("rewardBasedVideo", "offline", reward);
        return;
    }
    _rewardBasedVideoAdType = kind;
    // The index of this entry also marks a video as showing: the listener and the failure handler
    // compare it with 0, and the close handler resets it to -1.
    _rewardBasedVideoShow = _report.Show("rewardBasedVideo", "pending", reward);
    if (AudioController* audio = AudioController::Instance()) {
        audio->StopAudio();
    }
    provider->ShowRewardBasedVideo();
}

// The editor answers true because DisplayRewardBasedVideo grants the reward there without a
// provider.
bool AdController::IsRewardBasedVideoAdLoaded() const {
    if (engine::Application::isEditor()) {
        return true;
    }
    const engine::AdsProvider* provider = Provider();
    return _rewardBasedVideoAd != 0 && provider != nullptr && provider->IsRewardBasedVideoLoaded();
}

void AdController::CheckInternetConnectionAndRequest() {
    if (engine::Application::isEditor() || !Online()) {
        return;
    }
    const engine::AdsProvider* provider = Provider();
    if (provider == nullptr) {
        return;
    }
    // Asks again for an enabled ad that is not ready, such as one whose load failed while offline.
    // A handle of 0 means that this kind was never requested, and it stays that way.
    if (_admobInterstitialAd && _interstitialAd != 0 &&
        !provider->IsInterstitialLoaded(_interstitialAd)) {
        RequestInterstitial();
    }
    if (_admobRewardBasedVideoAd && _rewardBasedVideoAd != 0 &&
        !provider->IsRewardBasedVideoLoaded()) {
        RequestRewardBasedVideo();
    }
}

void AdController::AdsTemporarilyDisabled() {
    SaveGameController* save = SaveGameController::Instance();
    // A pause already running is left alone, so a second reward does not move its starting moment.
    if (save == nullptr || save->SaveGameData().AdsTemporarilyDisabled) {
        return;
    }
    save->SaveGameData().AdsTemporarilyDisabled = true;
    // Despite its name, the field receives the moment the pause began, as local date text, not a
    // remaining time; whoever works out the remainder has to parse it and subtract.
    save->SaveGameData().AdsTemporarilyDisabledTimeLeft = FormatDateTime(LocalNow());
    save->SaveGame();
}

void AdController::HandleInterstitialClosed() {
    _report.Settle(_interstitialShow, "closed");
    _interstitialShow = -1;
    _interstitialShowing = false;
    RequestInterstitial();
    RestoreAudio();
}

void AdController::HandleInterstitialFailedToLoad() {
    // With no interstitial on screen this was a failed background load: the sound was never
    // stopped, and the listener has already settled the request.
    if (!_interstitialShowing) {
        return;
    }
    _report.Settle(_interstitialShow, "failed");
    _interstitialShow = -1;
    _interstitialShowing = false;
    RestoreAudio();
}

// Pays the reward chosen when the video was started; the kind is not part of the provider's event.
void AdController::HandleRewardBasedVideoRewarded() {
    switch (_rewardBasedVideoAdType) {
    case RewardBasedVideoAdType::Currency:
        if (GameController* game = GameController::Instance()) {
            game->AddCoin(_admobRewardBasedVideoRewardAmount, 0.25f);
        }
        break;
    case RewardBasedVideoAdType::AdsTemporarilyDisabled:
        AdsTemporarilyDisabled();
        break;
    case RewardBasedVideoAdType::GameContinue:
        // Raised for the Closed event that follows, which would otherwise take the continue as
        // refused and send the run to game over.
        _rewardBasedVideoAdGameContinueRewarded = true;
        if (UIController* ui = UIController::Instance()) {
            ui->UIHide();
            if (::UIGameContinue* offer = ui->UIGameContinue()) {
                offer->GameContinue();
            }
        }
        break;
    }
}

// Finishes a video whether or not it was watched to the end; only a continue without its reward
// has a further consequence here, the end of the run.
void AdController::HandleRewardBasedVideoClosed() {
    // The outcome is still "opened" only when no reward came in between, so a rewarded video keeps
    // its result.
    if (std::string_view(_report.Outcome(_rewardBasedVideoShow)) == "opened") {
        _report.Settle(_rewardBasedVideoShow, "closedEarly");
    }
    // Reset before the next load is requested, since the listener reads an index of 0 or more as a
    // video on screen and would blame a failed load on the show.
    _rewardBasedVideoShow = -1;
    // Read before EndRunOnGameOver can change the screen. On the game-over and continue screens
    // the sound is left as it is.
    const UIType active = ActiveUI();
    if (active != UIType::GameOver && active != UIType::GameContinue) {
        RestoreAudio();
    }
    RequestRewardBasedVideo();
    if (_rewardBasedVideoAdType == RewardBasedVideoAdType::GameContinue &&
        !_rewardBasedVideoAdGameContinueRewarded) {
        EndRunOnGameOver();
    }
    // Cleared for the next video; left up, it would let a later continue video be skipped without
    // ending the run.
    _rewardBasedVideoAdGameContinueRewarded = false;
}

void AdController::HandleRewardBasedVideoFailedToLoad() {
    if (!Online()) {
        return;
    }
    // An index of 0 or more means that the failure hit a video being shown, so that entry is
    // settled here; the listener has settled plain load failures already.
    if (_rewardBasedVideoShow >= 0) {
        _report.Settle(_rewardBasedVideoShow, "failed");
        _rewardBasedVideoShow = -1;
    }
    // The kind stays set after a video ends, so the second test is needed: without it, a
    // background load failing in the middle of a run could end that run because of an earlier
    // continue.
    if (_rewardBasedVideoAdType == RewardBasedVideoAdType::GameContinue &&
        ActiveUI() == UIType::GameContinue) {
        EndRunOnGameOver();
    }
    RestoreAudio();
}

// Seconds since 1970-01-01 00:00 read off the local wall clock, not UTC: at 01:00 local time on
// 1970-01-02 it is 86400 + 3600 = 90000 in any time zone. Compare it only with values made the
// same way, such as those from ParseDateTime.
int64_t AdController::LocalNow() {
    if (const auto& clock = LocalClock()) {
        return clock();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C time structure counts years from 1900 and months from 0, hence the two corrections.
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday)) *
               86400 +
           local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Makes LocalNow return the given clock's value; an empty function brings the system clock back.
void AdController::OverrideLocalNow(std::function<int64_t()> clock) {
    LocalClock() = std::move(clock);
}

std::string AdController::FormatDateTime(int64_t localSeconds) {
    int64_t days = localSeconds / 86400;
    int64_t secondOfDay = localSeconds % 86400;
    // Division rounds toward zero, so a moment before 1970 leaves a negative remainder. For -1
    // this gives second 86399 of day -1, written as "12/31/1969 11:59:59 PM".
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    const int hour = static_cast<int>(secondOfDay / 3600);
    // Hours 0 and 12 are both written as 12 and told apart by AM and PM, so 0 seconds becomes
    // "01/01/1970 12:00:00 AM".
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d %s",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(date.year()), hour12, static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60), hour < 12 ? "AM" : "PM");
    return text;
}

// Reads back what FormatDateTime writes for four-digit years, and nothing looser: "1/2/2030
// 3:04:05 PM" has the wrong length and gives nullopt. The length check comes first, so the fixed
// positions read afterwards all exist.
std::optional<int64_t> AdController::ParseDateTime(const std::string& text) {
    // "MM/dd/yyyy hh:mm:ss tt": fixed width, 22 characters.
    if (text.size() != 22 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || text[19] != ' ') {
        return std::nullopt;
    }
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 2, month) || !ReadDigits(text, 3, 2, day) ||
        !ReadDigits(text, 6, 4, year) || !ReadDigits(text, 11, 2, hour) ||
        !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    const std::string designator = text.substr(20);
    // Minutes and seconds need no lower bound, because ReadDigits accepts digits only and cannot
    // give a negative number.
    if ((designator != "AM" && designator != "PM") || hour < 1 || hour > 12 || minute > 59 ||
        second > 59 || year < 1) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Rejects days the calendar lacks, such as 02/30, as well as month 00 or 13, which the digit
    // checks let through.
    if (!date.ok()) {
        return std::nullopt;
    }
    // hour % 12 turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12 and
    // 07 PM gives 19.
    const int hour24 = hour % 12 + (designator == "PM" ? 12 : 0);
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour24 * 3600 + minute * 60 + second;
}

template <>
void engine::ComponentRegistration<AdController>::Describe(TypeBuilder<AdController>& b) {
    // Each string is written out separately from the C++ member, so renaming a member does not
    // change the registered name, and changing a string does. SetupAdmob, DisplayBanner and
    // DisplayInterstitial have no caller among these methods, so the absence of a call here does
    // not make them unused.
    b.Field("_adPosition", &AdController::_adPosition)
        .Field("_customBannerAdvertisementObject", &AdController::_customBannerAdvertisementObject)
        .Field("_feedTimeoutSeconds", &AdController::_feedTimeoutSeconds)
        .Field("_androidTorvaneId", &AdController::_androidTorvaneId)
        .Field("_iOSTorvaneId", &AdController::_iOSTorvaneId)
        .Field("_androidAdmobAppId", &AdController::_androidAdmobAppId)
        .Field("_iOSAdmobAppId", &AdController::_iOSAdmobAppId)
        .Field("_admobBannerAd", &AdController::_admobBannerAd)
        .Field("_androidAdmobBannerId", &AdController::_androidAdmobBannerId)
        .Field("_iOSAdmobBannerId", &AdController::_iOSAdmobBannerId)
        .Field("_admobInterstitialAd", &AdController::_admobInterstitialAd)
        .Field("_secondsUntilNextInterstitial", &AdController::_secondsUntilNextInterstitial)
        .Field("_androidAdmobInterstitialId", &AdController::_androidAdmobInterstitialId)
        .Field("_iOSAdmobInterstitialId", &AdController::_iOSAdmobInterstitialId)
        .Field("_admobRewardBasedVideoAd", &AdController::_admobRewardBasedVideoAd)
        .Field("_androidAdmobRewardBasedVideoId", &AdController::_androidAdmobRewardBasedVideoId)
        .Field("_iOSAdmobRewardBasedVideoId", &AdController::_iOSAdmobRewardBasedVideoId)
        .Field("_admobRewardBasedVideoRewardAmount",
               &AdController::_admobRewardBasedVideoRewardAmount)
        .EntryPoint("SetupAdmob", &AdController::SetupAdmob)
        .EntryPoint("DisplayBanner", &AdController::DisplayBanner)
        .EntryPoint("HideBanner", &AdController::HideBanner)
        .EntryPoint("DisplayInterstitial", &AdController::DisplayInterstitial)
        .EntryPoint("CheckInternetConnectionAndRequest",
                    &AdController::CheckInternetConnectionAndRequest)
        .EntryPoint("AdsTemporarilyDisabled", &AdController::AdsTemporarilyDisabled);
}
DEEPSHOT_REGISTER(AdController);
