// The mobile ads provider as the game talks to it: start-up, a banner at a position, interstitials,
// the one shared rewarded-video object, and their events. At most one provider is installed
// (none in the editor and on the desktop); its events are delivered in the loop, on the main
// thread.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class AdPosition : int32_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The anchor and pivot (0..1 of the screen, y up) a banner at position sits at.
constexpr Vector2 AdPositionAnchor(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return {0.5f, 1.0f};
    case AdPosition::Bottom:
        return {0.5f, 0.0f};
    case AdPosition::TopLeft:
        return {0.0f, 1.0f};
    case AdPosition::TopRight:
        return {1.0f, 1.0f};
    case AdPosition::BottomLeft:
        return {0.0f, 0.0f};
    case AdPosition::BottomRight:
        return {1.0f, 0.0f};
    case AdPosition::Center:
        break;
    }
    return {0.5f, 0.5f};
}

enum class AdEvent : int32_t {
    Loaded,
    FailedToLoad,
    Opened,
    Started,
    Rewarded,
    Closed,
    LeftApplication
};

// What a load asks for: the child-directed flag and string extras, in the order added.
struct AdRequest {
    using ExtraList = std::vector<std::pair<std::string, std::string>>;
    bool TagForChildDirectedTreatment = false;
    ExtraList Extras;
};

// Names one ad object of the provider; 0 is none.
using AdHandle = uint32_t;

class AdsProvider {
public:
    // One call per event of the object it was set for; message (a literal, never null) says why
    // a load or a show failed.
    using Listener = std::function<void(AdEvent event, const char* message)>;

    virtual ~AdsProvider() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual bool initialized() const = 0;

    // Replaces the object's listener (an empty one unsubscribes).
    virtual void SetListener(AdHandle ad, Listener listener) = 0;

    // A banner of the standard size (320x50) at a position; it shows once loaded and shown.
    virtual AdHandle CreateBanner(const std::string& adUnitId, AdPosition position) = 0;
    virtual void LoadBanner(AdHandle banner, const AdRequest& request) = 0;
    virtual void ShowBanner(AdHandle banner) = 0;
    virtual void HideBanner(AdHandle banner) = 0;
    virtual void DestroyBanner(AdHandle banner) = 0;

    // Each interstitial object loads and shows once.
    virtual AdHandle CreateInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadInterstitial(AdHandle interstitial, const AdRequest& request) = 0;
    virtual bool IsInterstitialLoaded(AdHandle interstitial) const = 0;
    // Shows nothing when it is not loaded.
    virtual void ShowInterstitial(AdHandle interstitial) = 0;
    virtual void DestroyInterstitial(AdHandle interstitial) = 0;

    // The one shared rewarded-video object: the same handle on every call.
    virtual AdHandle RewardBasedVideo() = 0;
    virtual void LoadRewardBasedVideo(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsRewardBasedVideoLoaded() const = 0;
    // Shows nothing when no video is loaded.
    virtual void ShowRewardBasedVideo() = 0;

    // A full-screen ad is on screen: it takes the player's input, the game under it gets none.
    virtual bool fullScreenAdShowing() const = 0;

    // Delivers the events that are due (the loop calls it once a frame, on real time).
    virtual void Poll() = 0;

    // The installed provider; null when the run environment has none.
    static AdsProvider* Current() { return _current.get(); }
    static void Install(std::unique_ptr<AdsProvider> provider) { _current = std::move(provider); }
    static void PollCurrent() {
        if (_current) {
            _current->Poll();
        }
    }

private:
    static inline std::unique_ptr<AdsProvider> _current;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::AdPosition, {engine::AdPosition::Top, "Top"},
                    {engine::AdPosition::Bottom, "Bottom"},
                    {engine::AdPosition::TopLeft, "TopLeft"},
                    {engine::AdPosition::TopRight, "TopRight"},
                    {engine::AdPosition::BottomLeft, "BottomLeft"},
                    {engine::AdPosition::BottomRight, "BottomRight"},
                    {engine::AdPosition::Center, "Center"});
DEEPSHOT_ENUM_NAMES(engine::AdEvent, {engine::AdEvent::Loaded, "Loaded"},
                    {engine::AdEvent::FailedToLoad, "FailedToLoad"},
                    {engine::AdEvent::Opened, "Opened"}, {engine::AdEvent::Started, "Started"},
                    {engine::AdEvent::Rewarded, "Rewarded"}, {engine::AdEvent::Closed, "Closed"},
                    {engine::AdEvent::LeftApplication, "LeftApplication"});
