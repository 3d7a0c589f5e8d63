// Panel animations: where each display starts, where each hide ends, and the hand-over of the
// shared background. Every tween runs on real time.
#include "game/ui/UIAnimator.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/UIController.h"

namespace {

constexpr float Off = UIAnimator::OffScreenOffset;

} // namespace

void UIAnimator::Awake() {
    // Without a controller both background references stay null, and the background methods then
    // skip their work.
    if (UIController* ui = UIController::Instance()) {
        _backgroundRect = ui->UIBackgroundRect();
    }
    if (engine::RectTransform* background = _backgroundRect.get()) {
        _backgroundButton = background->gameObject()->GetComponent<engine::Button>();
    }
    FetchUIRect();
}

// Looks up child 0 afresh and stores it, or stores null when there are no children.
// DisplayAnimation and HideAnimation work on the stored result, while DisplayUI and HideUI fetch
// again.
engine::RectTransform* UIAnimator::FetchUIRect() {
    engine::Transform* self = transform();
    _uiRect = self->childCount() > 0 ? self->GetChild(0)->gameObject()->rectTransform() : nullptr;
    return _uiRect.get();
}

// Appends its tween's handle to the slots shared with MovePanel. There are two slots, and at()
// throws on a third, so callers run KillPanelTweens first, which sets the count back to 0. Callers
// also check that the panel is not null.
void UIAnimator::ScalePanel(engine::Vector3 scale, float duration, engine::Ease ease, float delay) {
    _panelTweens.at(_panelTweenCount++) = engine::DOScale(_uiRect.get(), scale, duration)
                                              .SetEase(ease)
                                              .SetDelay(delay)
                                              .SetUpdate(true);
}

void UIAnimator::MovePanel(engine::Vector2 position, float duration, engine::Ease ease) {
    _panelTweens.at(_panelTweenCount++) =
        engine::DOAnchorPos(_uiRect.get(), position, duration).SetEase(ease).SetUpdate(true);
}

void UIAnimator::KillPanelTweens() {
    for (size_t i = 0; i < _panelTweenCount; ++i) {
        _panelTweens[i].Kill();
    }
    // The old handles stay in the array but lie beyond the count; the next tween overwrites slot
    // 0.
    _panelTweenCount = 0;
}

// Puts the panel at its starting place or scale at once, then starts one tween to the rest state:
// position (0, 0), scale (1, 1, 1).
void UIAnimator::DisplayAnimation() {
    engine::RectTransform* panel = _uiRect.get();
    if (panel == nullptr) {
        return;
    }
    KillPanelTweens();
    // An earlier scaling hide leaves the panel at scale 0; without this reset a slide would move
    // an invisible panel.
    panel->set_localScale({1, 1, 1});
    auto slideFrom = [&](engine::Vector2 start) {
        panel->set_anchoredPosition(start);
        MovePanel({0, 0}, _displayDuration, _displayEase);
    };
    // Recentres first, because an earlier sliding hide may have left the panel 1000 units away and
    // the scale tween does not move it.
    auto growFrom = [&](engine::Vector3 startScale) {
        panel->set_anchoredPosition({0, 0});
        panel->set_localScale(startScale);
        ScalePanel({1, 1, 1}, _displayDuration, _displayEase);
    };
    switch (_displayAnimation) {
    case DisplayAnimationType::TopToCenter:
        // With the default duration the panel jumps to (0, 1000) and slides to (0, 0) in 0.14
        // seconds.
        slideFrom({0, Off});
        break;
    case DisplayAnimationType::RightToCenter:
        slideFrom({Off, 0});
        break;
    case DisplayAnimationType::BottomToCenter:
        slideFrom({0, -Off});
        break;
    case DisplayAnimationType::LeftToCenter:
        slideFrom({-Off, 0});
        break;
    case DisplayAnimationType::ScaleSmallToNormalAtCenter:
        growFrom({0, 0, 0});
        break;
    case DisplayAnimationType::ScaleBigToNormalAtCenter:
        growFrom({2, 2, 1});
        break;
    }
}

// Sets no starting position or scale, unlike DisplayAnimation: it only gives the end value, so a
// hide that interrupts a display does not first jump to the centre.
void UIAnimator::HideAnimation() {
    if (_uiRect.get() == nullptr) {
        return;
    }
    KillPanelTweens();
    switch (_hideAnimation) {
    case HideAnimationType::CenterToTop:
        MovePanel({0, Off}, _hideDuration, _hideEase);
        break;
    case HideAnimationType::CenterToRight:
        MovePanel({Off, 0}, _hideDuration, _hideEase);
        break;
    case HideAnimationType::CenterToBottom:
        MovePanel({0, -Off}, _hideDuration, _hideEase);
        break;
    case HideAnimationType::CenterToLeft:
        MovePanel({-Off, 0}, _hideDuration, _hideEase);
        break;
    case HideAnimationType::ScaleNormalToSmallAtCenter:
        ScalePanel({0, 0, 0}, _hideDuration, _hideEase);
        break;
    case HideAnimationType::ScaleNormalToBigAtCenter:
        // The grown panel would stay over the screen below; it vanishes once fully grown.
        ScalePanel({2, 2, 1}, _hideDuration, _hideEase);
        // Uses the second slot. With the default 0.09 seconds, the first tween grows the panel to
        // (2, 2, 1), while this one waits 0.09 seconds and then sets scale 0 with no duration. A
        // display started in between must kill it too, or it would shrink the panel just shown.
        ScalePanel({0, 0, 0}, 0.0f, _hideEase, _hideDuration);
        break;
    }
}

void UIAnimator::DisplayBackgroundAnimation() {
    engine::RectTransform* background = _backgroundRect.get();
    if (background == nullptr) {
        return;
    }
    // There is one background for all screens, so taking it here removes it from the screen that
    // had it before.
    background->SetParent(transform(), false);
    // First among the siblings means behind the panel, which would otherwise be covered.
    background->SetAsFirstSibling();
    if (engine::Button* button = _backgroundButton.get()) {
        button->set_interactable(true);
    }
    background->set_anchoredPosition({0, 0});
}

void UIAnimator::HideBackgroundAnimation() {
    // The button and the rectangle are checked separately, so a background without a button still
    // moves away.
    if (engine::Button* button = _backgroundButton.get()) {
        button->set_interactable(false);
    }
    if (engine::RectTransform* background = _backgroundRect.get()) {
        background->set_anchoredPosition({0, -Off});
    }
}

void UIAnimator::DisplayUI() {
    // A tween still running would go on writing the position and undo the placement below.
    KillPanelTweens();
    if (engine::RectTransform* panel = FetchUIRect()) {
        panel->set_anchoredPosition({0, 0});
    }
}

void UIAnimator::HideUI() {
    KillPanelTweens();
    if (engine::RectTransform* panel = FetchUIRect()) {
        panel->set_anchoredPosition({0, -Off});
    }
}

// The order matters: HideAllUI puts this panel off screen too, so showing it has to come last.
// Without a controller among the parents the panel is still shown.
void UIAnimator::DisplayUIAndHideOthers() {
    if (UIController* ui = gameObject()->GetComponentInParent<UIController>()) {
        ui->HideAllUI();
    }
    DisplayUI();
}

template <> void engine::ComponentRegistration<UIAnimator>::Describe(TypeBuilder<UIAnimator>& b) {
    // The background, its button and the panel are not listed, since Awake finds them at run time.
    b.Field("_displayAnimation", &UIAnimator::_displayAnimation)
        .Field("_hideAnimation", &UIAnimator::_hideAnimation)
        .Field("_displayEase", &UIAnimator::_displayEase)
        .Field("_hideEase", &UIAnimator::_hideEase)
        .Field("_displayDuration", &UIAnimator::_displayDuration)
        .Field("_hideDuration", &UIAnimator::_hideDuration)
        .EntryPoint("DisplayAnimation", &UIAnimator::DisplayAnimation)
        .EntryPoint("HideAnimation", &UIAnimator::HideAnimation)
        .EntryPoint("DisplayBackgroundAnimation", &UIAnimator::DisplayBackgroundAnimation)
        .EntryPoint("HideBackgroundAnimation", &UIAnimator::HideBackgroundAnimation)
        .EntryPoint("DisplayUI", &UIAnimator::DisplayUI)
        .EntryPoint("HideUI", &UIAnimator::HideUI)
        .EntryPoint("DisplayUIAndHideOthers", &UIAnimator::DisplayUIAndHideOthers);
}
DEEPSHOT_REGISTER(UIAnimator);
