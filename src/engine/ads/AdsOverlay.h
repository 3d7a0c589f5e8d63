// What the simulated ads provider puts on screen, drawn by the engine over every canvas: a
// banner strip at its position, a full-screen interstitial with a close button that appears
// once it may be closed, and a rewarded video with its countdown, progress and close button.
#pragma once

#include "engine/ads/AdsProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {

class Button;
class Image;
class RectTransform;
class Text;

class AdsOverlay {
public:
    // Drawn above every other canvas.
    static constexpr int SortingOrder = 32000;

    // Taps on the close buttons and on the advertiser's link; set once by the provider.
    std::function<void()> onClose;
    std::function<void()> onLeaveApplication;

    void ShowBanner(bool shown, AdPosition position);
    void ShowInterstitial();
    void ShowRewardBasedVideo();
    void HideFullScreen();
    // Seconds until the interstitial may be closed; at 0 or less the close button shows.
    void SetInterstitialCloseIn(float seconds);
    // Seconds of the video left out of its length; the reward text once it has paid.
    void SetRewardBasedVideoLeft(float seconds, float length, bool rewarded);

    // The close button a player can tap now; null while none is shown.
    GameObject* closeButton() const;
    // The overlay's root object (persistent); null until something was shown.
    GameObject* root() const { return _root.get(); }

private:
    // Makes the objects when they are missing (the first show, or after the store was reset).
    void Build();
    GameObject* MakePanel(const char* name);
    Button* MakeButton(GameObject* parent, const char* name, const char* label, Vector2 anchor,
                       Vector2 size, Vector2 offset);

    Ref<GameObject> _root;
    Ref<GameObject> _banner;
    Ref<GameObject> _interstitial;
    Ref<Text> _interstitialCloseIn;
    Ref<GameObject> _interstitialClose;
    Ref<GameObject> _rewardBasedVideo;
    Ref<Text> _videoCountdown;
    Ref<RectTransform> _videoProgress;
    Ref<GameObject> _videoClose;
    int _shownCloseIn = -1; // whole seconds last written, so the label changes only when due
    int _shownVideoLeft = -1;
};

} // namespace engine
