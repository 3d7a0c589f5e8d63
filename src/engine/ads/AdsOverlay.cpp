// The overlay's objects: one persistent canvas, scaled by the width of a 360-unit phone screen
// (a banner is 320x50 of them, as on a phone), made on first use and kept for the program.
#include "engine/ads/AdsOverlay.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr Vector2 ReferenceResolution{360.0f, 640.0f};
constexpr Vector2 BannerSize{320.0f, 50.0f};
constexpr Color BannerColor{0.106f, 0.431f, 0.541f, 1.0f};
constexpr Color PanelColor{0.063f, 0.082f, 0.125f, 1.0f};
constexpr Color ButtonColor{0.941f, 0.941f, 0.941f, 1.0f};
constexpr Color ButtonTextColor{0.063f, 0.082f, 0.125f, 1.0f};
constexpr Color AccentColor{0.980f, 0.757f, 0.169f, 1.0f};
constexpr Color TrackColor{0.255f, 0.290f, 0.357f, 1.0f};

// The rectangle is left to the caller, through Place or Stretch; the banner gets its own only when
// it is shown.
GameObject* MakeChild(GameObject* parent, const char* name) {
    GameObject* child = GameObject::Create(name, true);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

// One point serves as both anchors and the pivot, so the object's own corner or edge is tied to
// the same one of its parent and offset is the gap between them. With anchor {1, 1} and offset
// {-12, -12} the top right corner lies 12 units in from the parent's.
void Place(GameObject* object, Vector2 anchor, Vector2 size, Vector2 offset) {
    RectTransform* rect = object->rectTransform();
    rect->set_anchorMin(anchor);
    rect->set_anchorMax(anchor);
    rect->set_pivot(anchor);
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(offset);
}

// Anchors on opposite corners and no size difference: the object keeps its parent's size, whatever
// the screen.
void Stretch(GameObject* object) {
    RectTransform* rect = object->rectTransform();
    rect->set_anchorMin({0.0f, 0.0f});
    rect->set_anchorMax({1.0f, 1.0f});
    rect->set_sizeDelta({0.0f, 0.0f});
    rect->set_anchoredPosition({0.0f, 0.0f});
}

Text* MakeLabel(GameObject* parent, const char* name, const std::string& text, float size,
                Color color) {
    GameObject* object = MakeChild(parent, name);
    Stretch(object);
    Text* label = object->AddComponent<Text>();
    label->set_text(text);
    label->set_fontSize(size);
    label->set_alignment(TextAlignment::Center);
    label->set_color(color);
    // A label lies over its parent's picture; as a tap target it would take the taps meant for the
    // button under it.
    label->set_raycastTarget(false);
    return label;
}

void SetActive(const Ref<GameObject>& object, bool active) {
    // An empty reference is passed over, so hiding works before Build has run, and an object
    // already in the wanted state is left alone.
    if (GameObject* o = object.get(); o != nullptr && o->activeSelf() != active) {
        o->SetActive(active);
    }
}

} // namespace

// Makes the banner and both full-screen panels in one go and leaves each of the three inactive;
// the Show methods call this first, and later calls return at once.
void AdsOverlay::Build() {
    if (_root) {
        return;
    }
    GameObject* root = GameObject::Create("AdsOverlay", true);
    // The overlay has to outlive scene changes, as its references are filled only once.
    DontDestroyOnLoad(root);
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->set_referenceResolution(ReferenceResolution);
    // Only the width sets the scale: on a picture 540 pixels wide a unit is 1.5 pixels and the
    // banner 480x75.
    scaler->set_matchWidthOrHeight(0.0f);
    root->AddComponent<Canvas>()->set_sortingOrder(SortingOrder);
    // Must be set before the first MakePanel, which takes its parent from _root.
    _root = root;

    // The banner does not take taps: the game's controls under it stay usable.
    GameObject* banner = MakeChild(root, "Banner");
    Image* strip = banner->AddComponent<Image>();
    strip->set_color(BannerColor);
    strip->set_raycastTarget(false);
    MakeLabel(banner, "Label", "<b>Test Ad</b>  320x50 banner", 15.0f, Color::white());
    banner->SetActive(false);
    _banner = banner;

    GameObject* interstitial = MakePanel("Interstitial");
    MakeLabel(interstitial, "Title", "<b>Test Ad</b>\nInterstitial", 30.0f, Color::white());
    Button* leave = MakeButton(interstitial, "LearnMore", "Learn more", {0.5f, 0.0f},
                               {200.0f, 48.0f}, {0.0f, 80.0f});
    // The callback is looked up at the tap, so it may be set or replaced after Build, and an unset
    // one makes the tap do nothing. The listener holds this, so the overlay must live as long as
    // its buttons.
    leave->onClick().AddListener([this] {
        if (onLeaveApplication) {
            onLeaveApplication();
        }
    });
    Button* close =
        MakeButton(interstitial, "Close", "X", {1.0f, 1.0f}, {44.0f, 44.0f}, {-12.0f, -12.0f});
    // Only reports the tap; the panel stays up until HideFullScreen or the other panel's Show
    // call.
    close->onClick().AddListener([this] {
        if (onClose) {
            onClose();
        }
    });
    _interstitialClose = close->gameObject();
    // Shares the close button's corner: SetInterstitialCloseIn shows either the countdown or the
    // button. The text is right-aligned to end where the button will appear.
    GameObject* closeIn = MakeChild(interstitial, "CloseIn");
    Place(closeIn, {1.0f, 1.0f}, {140.0f, 44.0f}, {-12.0f, -12.0f});
    Text* closeInLabel = closeIn->AddComponent<Text>();
    closeInLabel->set_fontSize(16.0f);
    closeInLabel->set_alignment(TextAlignment::Right);
    closeInLabel->set_color(Color::white());
    closeInLabel->set_raycastTarget(false);
    _interstitialCloseIn = closeInLabel;
    interstitial->SetActive(false);
    _interstitial = interstitial;

    GameObject* video = MakePanel("RewardedVideo");
    GameObject* title = MakeChild(video, "Title");
    Place(title, {0.5f, 0.5f}, {320.0f, 90.0f}, {0.0f, 90.0f});
    Text* titleLabel = title->AddComponent<Text>();
    titleLabel->set_text("<b>Test Ad</b>\nRewarded video");
    titleLabel->set_fontSize(30.0f);
    titleLabel->set_alignment(TextAlignment::Center);
    titleLabel->set_raycastTarget(false);
    GameObject* countdown = MakeChild(video, "Countdown");
    Place(countdown, {0.5f, 0.5f}, {320.0f, 60.0f}, {0.0f, -10.0f});
    Text* countdownLabel = countdown->AddComponent<Text>();
    countdownLabel->set_fontSize(24.0f);
    countdownLabel->set_alignment(TextAlignment::Center);
    countdownLabel->set_color(AccentColor);
    countdownLabel->set_raycastTarget(false);
    _videoCountdown = countdownLabel;
    GameObject* track = MakeChild(video, "Progress");
    Place(track, {0.5f, 0.5f}, {280.0f, 10.0f}, {0.0f, -60.0f});
    Image* trackImage = track->AddComponent<Image>();
    trackImage->set_color(TrackColor);
    trackImage->set_raycastTarget(false);
    GameObject* fill = MakeChild(track, "Fill");
    Stretch(fill);
    // The bar grows by moving its right anchor from 0 to 1 across the track, so it starts with no
    // width.
    fill->rectTransform()->set_anchorMax({0.0f, 1.0f});
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->set_color(AccentColor);
    fillImage->set_raycastTarget(false);
    _videoProgress = fill->rectTransform();
    // Unlike the interstitial's, this button is there from the start, so the video can be closed
    // before the reward. Both buttons call the same onClose, and its handler has to know which ad
    // is open.
    Button* videoClose =
        MakeButton(video, "Close", "X", {1.0f, 1.0f}, {44.0f, 44.0f}, {-12.0f, -12.0f});
    videoClose->onClick().AddListener([this] {
        if (onClose) {
            onClose();
        }
    });
    _videoClose = videoClose->gameObject();
    video->SetActive(false);
    _rewardBasedVideo = video;
}

// Needs _root. The panel comes back active, and Build hides it once its contents are made.
GameObject* AdsOverlay::MakePanel(const char* name) {
    // Full screen and opaque to taps: nothing of the game under it can be reached.
    GameObject* panel = MakeChild(_root.get(), name);
    Stretch(panel);
    panel->AddComponent<Image>()->set_color(PanelColor);
    return panel;
}

Button* AdsOverlay::MakeButton(GameObject* parent, const char* name, const char* label,
                               Vector2 anchor, Vector2 size, Vector2 offset) {
    GameObject* object = MakeChild(parent, name);
    Place(object, anchor, size, offset);
    Image* face = object->AddComponent<Image>();
    // The face stays a tap target while the label on it is none, so a tap anywhere on the button
    // lands on the face.
    face->set_color(ButtonColor);
    Button* button = object->AddComponent<Button>();
    button->set_targetGraphic(face);
    MakeLabel(object, "Label", label, 18.0f, ButtonTextColor);
    return button;
}

void AdsOverlay::ShowBanner(bool shown, AdPosition position) {
    // Hiding a banner that was never shown should not build the whole overlay.
    if (!shown && !_root) {
        return;
    }
    Build();
    if (shown) {
        // Placed at every showing, as the position may differ from the last one, and before
        // activation so that it does not appear in the old spot. The zero offset puts it flush
        // with its anchor point.
        Place(_banner.get(), AdPositionAnchor(position), BannerSize, {0.0f, 0.0f});
    }
    SetActive(_banner, shown);
}

void AdsOverlay::ShowInterstitial() {
    Build();
    // No countdown value is -1, so the next SetInterstitialCloseIn is sure to refresh the button
    // and the text, even if the last ad ended on the same number. Until that call they keep their
    // earlier state, so it should follow before the frame is drawn.
    _shownCloseIn = -1;
    SetActive(_rewardBasedVideo, false);
    SetActive(_interstitial, true);
}

void AdsOverlay::ShowRewardBasedVideo() {
    Build();
    // Forces the next countdown text in the same way; the values compared with it are -2 or at
    // least 0.
    _shownVideoLeft = -1;
    SetActive(_interstitial, false);
    SetActive(_rewardBasedVideo, true);
}

// Leaves the banner as it is.
void AdsOverlay::HideFullScreen() {
    SetActive(_interstitial, false);
    SetActive(_rewardBasedVideo, false);
}

void AdsOverlay::SetInterstitialCloseIn(float seconds) {
    // Rounded up so that the button comes only when the time is really over: 4.2 seconds read as
    // 5, 0.1 still as 1, and zero or less as 0.
    const int whole = seconds > 0.0f ? static_cast<int>(std::ceil(seconds)) : 0;
    // Calls within the same whole second change nothing, so this can be called every frame without
    // setting the text anew.
    if (whole == _shownCloseIn) {
        return;
    }
    _shownCloseIn = whole;
    SetActive(_interstitialClose, whole == 0);
    if (Text* label = _interstitialCloseIn.get()) {
        label->gameObject()->SetActive(whole > 0);
        label->set_text("Close in " + std::to_string(whole));
    }
}

void AdsOverlay::SetRewardBasedVideoLeft(float seconds, float length, bool rewarded) {
    // An earned reward counts as no time left, which fills the bar whatever seconds says.
    const float left = rewarded || seconds < 0.0f ? 0.0f : seconds;
    if (RectTransform* fill = _videoProgress.get()) {
        // Done before the early return below, so the bar moves smoothly while the text changes
        // once a second. With 2.5 of 10 seconds left the anchor is at 0.75, 210 of the track's 280
        // units; a length of zero counts as finished.
        fill->set_anchorMax({length > 0.0f ? 1.0f - left / length : 1.0f, 1.0f});
    }
    // The reward has its own value, -2: with plain 0 the text would stay at "Reward in 0 s" if the
    // countdown had already got there.
    const int whole = rewarded ? -2 : static_cast<int>(std::ceil(left));
    if (whole == _shownVideoLeft) {
        return;
    }
    _shownVideoLeft = whole;
    if (Text* label = _videoCountdown.get()) {
        label->set_text(rewarded ? "Reward earned! Close to go on"
                                 : "Reward in " + std::to_string(whole) + " s");
    }
}

// A button counts only if its panel is showing too, hence activeInHierarchy. The Show methods keep
// at most one panel up, so the order of the search does not matter; null means no full-screen ad,
// or an interstitial still counting down.
GameObject* AdsOverlay::closeButton() const {
    for (const Ref<GameObject>* button : {&_interstitialClose, &_videoClose}) {
        if (GameObject* b = button->get(); b != nullptr && b->activeInHierarchy()) {
            return b;
        }
    }
    return nullptr;
}

} // namespace engine
