// The simulated provider's ad objects, their timed events and what each behaviour changes:
// nofill fails every load, slow takes SlowLoadSeconds per load, fail loads but fails each show.
#include "engine/ads/SimulatedAdsProvider.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// Runs simulated ads on a timer: requests to load, show or close change an ad's state and queue
// events, and Poll hands the due ones to the listeners. Ads live in one list and are looked up by
// handle; waiting events live in another, so listeners are called from Poll and not from inside
// the request. A load must have its Loaded event delivered by Poll before a show has any effect.
// At most one full-screen ad is up at a time, and its handle, start time and paid flag are shared
// by the show, close and poll steps.
SimulatedAdsProvider::SimulatedAdsProvider(Behaviour behaviour) : _behaviour(behaviour) {
    _ads.reserve(8);
    _pending.reserve(16);
    _active = this;
    _overlay.onClose = [this] { Close(); };
    _overlay.onLeaveApplication = [this] { LeaveApplication(); };
}

SimulatedAdsProvider::~SimulatedAdsProvider() {
    // A replacement may be constructed before the old provider is destroyed and has then already
    // taken the pointer, so only the current holder clears it.
    if (_active == this) {
        _active = nullptr;
    }
    if (GameObject* root = _overlay.root()) {
        Destroy(root);
    }
}

void SimulatedAdsProvider::Initialize(const std::string&) {
    _initialized = true;
}

// An unknown handle is ignored. The version bump tells Poll that the listener was replaced during
// a callback, so it doesn't put the old one back over the new one.
void SimulatedAdsProvider::SetListener(AdHandle ad, Listener listener) {
    if (Ad* found = Find(ad)) {
        found->listener = std::move(listener);
        ++found->listenerVersion;
    }
}

// Handles count up from 1 and are not reused after a destroy, which keeps 0 free to mean none.
// Adding to the list may move its elements, so callers get the handle and not a pointer.
AdHandle SimulatedAdsProvider::Create(Kind kind, const std::string& adUnitId, AdPosition position) {
    Ad& ad = _ads.emplace_back();
    ad.handle = _nextHandle++;
    ad.kind = kind;
    ad.adUnitId = adUnitId;
    ad.position = position;
    return ad.handle;
}

SimulatedAdsProvider::Ad* SimulatedAdsProvider::Find(AdHandle handle) {
    for (Ad& ad : _ads) {
        if (ad.handle == handle) {
            return &ad;
        }
    }
    return nullptr;
}

const SimulatedAdsProvider::Ad* SimulatedAdsProvider::Find(AdHandle handle) const {
    return const_cast<SimulatedAdsProvider*>(this)->Find(handle);
}

// Loading again before the result arrives restarts the wait: with the normal delay of 1 second,
// loads at 10.0 and 10.5 give one Loaded event, due at 11.5. The ad counts as loaded only when
// Poll delivers that event.
void SimulatedAdsProvider::Load(AdHandle handle, const AdRequest& request) {
    Ad* ad = Find(handle);
    if (ad == nullptr) {
        return;
    }
    ad->request = request;
    ad->loading = true;
    Cancel(handle, AdEvent::Loaded);
    Cancel(handle, AdEvent::FailedToLoad);
    const double delay = _behaviour == Behaviour::Slow ? SlowLoadSeconds : LoadSeconds;
    if (_behaviour == Behaviour::NoFill) {
        Queue(handle, AdEvent::FailedToLoad, delay, NoFillMessage);
    } else {
        Queue(handle, AdEvent::Loaded, delay);
    }
}

void SimulatedAdsProvider::Queue(AdHandle ad, AdEvent event, double delay, const char* message) {
    // The order number separates events with the same due time, so those queued first are
    // delivered first.
    _pending.push_back({Time::realtimeAsDouble() + delay, _nextOrder++, ad, event, message});
}

void SimulatedAdsProvider::Cancel(AdHandle ad, AdEvent event) {
    std::erase_if(_pending, [&](const Pending& p) { return p.ad == ad && p.event == event; });
}

AdHandle SimulatedAdsProvider::CreateBanner(const std::string& adUnitId, AdPosition position) {
    return Create(Kind::Banner, adUnitId, position);
}

void SimulatedAdsProvider::LoadBanner(AdHandle banner, const AdRequest& request) {
    Load(banner, request);
}

void SimulatedAdsProvider::ShowBanner(AdHandle banner) {
    if (Ad* ad = Find(banner)) {
        ad->shown = true;
        SyncBanner();
    }
}

void SimulatedAdsProvider::HideBanner(AdHandle banner) {
    if (Ad* ad = Find(banner)) {
        ad->shown = false;
        SyncBanner();
    }
}

void SimulatedAdsProvider::DestroyBanner(AdHandle banner) {
    // Waiting events go with the banner, and the sync afterwards takes its strip down or gives the
    // place to another visible banner.
    std::erase_if(_pending, [&](const Pending& p) { return p.ad == banner; });
    std::erase_if(_ads, [&](const Ad& ad) { return ad.handle == banner; });
    SyncBanner();
}

bool SimulatedAdsProvider::bannerVisible() const {
    return std::any_of(_ads.begin(), _ads.end(), [](const Ad& ad) {
        return ad.kind == Kind::Banner && ad.loaded && ad.shown;
    });
}

// The overlay has a single strip, so the first loaded and shown banner in creation order gets it.
// If banners 1 and 2 both qualify, 1 is drawn, and hiding 1 brings up 2.
void SimulatedAdsProvider::SyncBanner() {
    for (const Ad& ad : _ads) {
        if (ad.kind == Kind::Banner && ad.loaded && ad.shown) {
            _overlay.ShowBanner(true, ad.position);
            return;
        }
    }
    _overlay.ShowBanner(false, AdPosition::Bottom);
}

AdHandle SimulatedAdsProvider::CreateInterstitial(const std::string& adUnitId) {
    return Create(Kind::Interstitial, adUnitId, AdPosition::Center);
}

void SimulatedAdsProvider::LoadInterstitial(AdHandle interstitial, const AdRequest& request) {
    Load(interstitial, request);
}

bool SimulatedAdsProvider::IsInterstitialLoaded(AdHandle interstitial) const {
    const Ad* ad = Find(interstitial);
    return ad != nullptr && ad->loaded;
}

void SimulatedAdsProvider::ShowInterstitial(AdHandle interstitial) {
    if (Ad* ad = Find(interstitial); ad != nullptr && ad->kind == Kind::Interstitial) {
        ShowFullScreen(*ad);
    }
}

void SimulatedAdsProvider::DestroyInterstitial(AdHandle interstitial) {
    // Destroying the ad on screen also takes it down and frees the full-screen slot; no Closed
    // event is queued for it.
    if (_fullScreen == interstitial) {
        _fullScreen = 0;
        _overlay.HideFullScreen();
    }
    std::erase_if(_pending, [&](const Pending& p) { return p.ad == interstitial; });
    std::erase_if(_ads, [&](const Ad& ad) { return ad.handle == interstitial; });
}

AdHandle SimulatedAdsProvider::RewardBasedVideo() {
    if (_rewardBasedVideo == 0) {
        _rewardBasedVideo = Create(Kind::RewardBasedVideo, "", AdPosition::Center);
    }
    return _rewardBasedVideo;
}

void SimulatedAdsProvider::LoadRewardBasedVideo(const AdRequest& request,
                                                const std::string& adUnitId) {
    // The call creates the shared object on first use, so the handle passed to Load below is
    // already set.
    if (Ad* ad = Find(RewardBasedVideo())) {
        ad->adUnitId = adUnitId;
    }
    Load(_rewardBasedVideo, request);
}

bool SimulatedAdsProvider::IsRewardBasedVideoLoaded() const {
    const Ad* ad = Find(_rewardBasedVideo);
    return ad != nullptr && ad->loaded;
}

void SimulatedAdsProvider::ShowRewardBasedVideo() {
    if (Ad* ad = Find(_rewardBasedVideo)) {
        ShowFullScreen(*ad);
    }
}

void SimulatedAdsProvider::ShowFullScreen(Ad& ad) {
    // A show refused because another ad is up leaves this one loaded, so it can still be shown
    // later.
    if (!ad.loaded || _fullScreen != 0) {
        return;
    }
    // An ad shows once; the next show needs a new load.
    ad.loaded = false;
    // The load is already used up here, but the full-screen slot stays free, so the game keeps its
    // input.
    if (_behaviour == Behaviour::Fail) {
        Queue(ad.handle, AdEvent::FailedToLoad, 0.0, ShowFailedMessage);
        return;
    }
    _fullScreen = ad.handle;
    _fullScreenSince = Time::realtimeAsDouble();
    _rewardPaid = false;
    Queue(ad.handle, AdEvent::Opened, 0.0);
    if (ad.kind == Kind::RewardBasedVideo) {
        Queue(ad.handle, AdEvent::Started, 0.0);
        // Queued at the start and cancelled by an early close: a video shown at 20.0 pays at 25.0
        // if it is still open.
        Queue(ad.handle, AdEvent::Rewarded, RewardBasedVideoSeconds);
        _overlay.ShowRewardBasedVideo();
        _overlay.SetRewardBasedVideoLeft(static_cast<float>(RewardBasedVideoSeconds),
                                         static_cast<float>(RewardBasedVideoSeconds), false);
    } else {
        _overlay.ShowInterstitial();
        _overlay.SetInterstitialCloseIn(static_cast<float>(InterstitialCloseSeconds));
    }
}

bool SimulatedAdsProvider::CanClose() const {
    // Needed before the comparison below: with no ad up and no video object made yet, both handles
    // are 0 and would match.
    if (_fullScreen == 0) {
        return false;
    }
    // A video may be closed at any moment, at the cost of its reward; an interstitial opened at
    // 10.0 may be closed from 12.0.
    return _fullScreen == _rewardBasedVideo ||
           Time::realtimeAsDouble() - _fullScreenSince >= InterstitialCloseSeconds;
}

void SimulatedAdsProvider::Close() {
    if (!CanClose()) {
        return;
    }
    // Kept because the slot is cleared before the Closed event is queued for this handle.
    const AdHandle closed = _fullScreen;
    // A video closed before its end pays nothing.
    Cancel(closed, AdEvent::Rewarded);
    _fullScreen = 0;
    _overlay.HideFullScreen();
    Queue(closed, AdEvent::Closed, 0.0);
}

void SimulatedAdsProvider::LeaveApplication() {
    // The ad stays on screen; only the event is queued.
    if (_fullScreen != 0) {
        Queue(_fullScreen, AdEvent::LeftApplication, 0.0);
    }
}

// The pointer leads into the ad list, so use it before ads are created or destroyed; it is null
// for an unknown handle.
const AdRequest* SimulatedAdsProvider::LastRequest(AdHandle ad) const {
    const Ad* found = Find(ad);
    return found != nullptr ? &found->request : nullptr;
}

// Scans the whole list because it isn't sorted by time: a reward due in 5 seconds can sit ahead of
// an event due now.
int SimulatedAdsProvider::NextDue(double now) const {
    int best = -1;
    for (size_t i = 0; i < _pending.size(); ++i) {
        const Pending& p = _pending[i];
        if (p.due > now) {
            continue;
        }
        if (best < 0 || p.due < _pending[best].due ||
            (p.due == _pending[best].due && p.order < _pending[best].order)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

void SimulatedAdsProvider::Poll() {
    const double now = Time::realtimeAsDouble();
    if (_fullScreen != 0) {
        const float shownFor = static_cast<float>(now - _fullScreenSince);
        if (_fullScreen == _rewardBasedVideo) {
            _overlay.SetRewardBasedVideoLeft(static_cast<float>(RewardBasedVideoSeconds) - shownFor,
                                             static_cast<float>(RewardBasedVideoSeconds),
                                             _rewardPaid);
        } else {
            _overlay.SetInterstitialCloseIn(static_cast<float>(InterstitialCloseSeconds) -
                                            shownFor);
        }
    }
    // The next index is searched afresh each round, since a listener may queue or cancel events.
    // The time stays the one read at the start, so events falling due later wait for another call.
    for (int i = NextDue(now); i >= 0; i = NextDue(now)) {
        // Copied out and erased before the listener runs, because the listener may change the
        // list.
        const Pending event = _pending[static_cast<size_t>(i)];
        _pending.erase(_pending.begin() + i);
        Ad* ad = Find(event.ad);
        if (ad == nullptr) {
            continue;
        }
        switch (event.event) {
        case AdEvent::Loaded:
            ad->loading = false;
            ad->loaded = true;
            if (ad->kind == Kind::Banner) {
                SyncBanner();
            }
            break;
        case AdEvent::FailedToLoad:
            ad->loading = false;
            break;
        case AdEvent::Rewarded:
            // Set before the listener is called, so a listener that asks already sees the video as
            // paid.
            _rewardPaid = true;
            _overlay.SetRewardBasedVideoLeft(0.0f, static_cast<float>(RewardBasedVideoSeconds),
                                             true);
            break;
        default:
            break;
        }
        // Taken out for the call (a move, no copy): the handler may replace its own listener,
        // make new ads or destroy this one. It goes back unless it was replaced.
        Listener listener = std::move(ad->listener);
        const uint32_t version = ad->listenerVersion;
        if (listener) {
            listener(event.event, event.message);
        }
        // Looked up again because the listener may have destroyed the ad or moved the list by
        // creating one, leaving the earlier pointer invalid.
        if (Ad* again = Find(event.ad); again != nullptr && again->listenerVersion == version) {
            again->listener = std::move(listener);
        }
    }
}

} // namespace engine
