// A screen's panel animator: brings the panel (the object's first child) on and off screen with
// one of six display and six hide animations, on real time so it plays while the game is paused,
// and puts the UI controller's shared background behind the panel or away from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"

#include <array>
#include <cstddef>
#include <cstdint>

class UIAnimator : public engine::Component {
    DEEPSHOT_REFLECT(UIAnimator);

public:
    enum class DisplayAnimationType : int32_t {
        TopToCenter,
        RightToCenter,
        BottomToCenter,
        LeftToCenter,
        ScaleSmallToNormalAtCenter,
        ScaleBigToNormalAtCenter,
    };
    enum class HideAnimationType : int32_t {
        CenterToTop,
        CenterToRight,
        CenterToBottom,
        CenterToLeft,
        ScaleNormalToSmallAtCenter,
        ScaleNormalToBigAtCenter,
    };

    // Canvas units from the centre to the off-screen rest position, in every direction.
    static constexpr float OffScreenOffset = 1000.0f;

    // Fetches the shared background (the UI controller must already exist) and the panel.
    void Awake() override;

    // Animate the panel in and out; no stack change. Each first stops the panel tweens a previous
    // call started, so the later call wins even when the earlier one would outlast it.
    void DisplayAnimation();
    void HideAnimation();
    // Puts the shared background behind this panel, its button interactable.
    void DisplayBackgroundAnimation();
    // Takes the background off screen with its button off; it stays under this object.
    void HideBackgroundAnimation();
    // Panel at the centre, or below the screen, at once.
    void DisplayUI();
    void HideUI();
    // Puts every panel off screen through the controller above, then shows this one.
    void DisplayUIAndHideOthers();

    // May be null (an object without children).
    engine::RectTransform* UIRect() const { return _uiRect.get(); }
    void SetDisplayAnimation(DisplayAnimationType type) { _displayAnimation = type; }
    void SetHideAnimation(HideAnimationType type) { _hideAnimation = type; }

private:
    engine::RectTransform* FetchUIRect();
    void ScalePanel(engine::Vector3 scale, float duration, engine::Ease ease, float delay = 0.0f);
    void MovePanel(engine::Vector2 position, float duration, engine::Ease ease);
    void KillPanelTweens();

    DisplayAnimationType _displayAnimation = DisplayAnimationType::ScaleSmallToNormalAtCenter;
    HideAnimationType _hideAnimation = HideAnimationType::ScaleNormalToSmallAtCenter;
    engine::Ref<engine::RectTransform> _backgroundRect;
    engine::Ref<engine::RectTransform> _uiRect;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ease _displayEase = engine::Ease::OutBack;
    engine::Ease _hideEase = engine::Ease::OutBack;
    float _displayDuration = 0.14f;
    float _hideDuration = 0.09f;
    // The tweens of the running display or hide (a big hide takes two).
    std::array<engine::TweenHandle, 2> _panelTweens;
    size_t _panelTweenCount = 0;
};

DEEPSHOT_ENUM_NAMES(UIAnimator::DisplayAnimationType,
                    {UIAnimator::DisplayAnimationType::TopToCenter, "TopToCenter"},
                    {UIAnimator::DisplayAnimationType::RightToCenter, "RightToCenter"},
                    {UIAnimator::DisplayAnimationType::BottomToCenter, "BottomToCenter"},
                    {UIAnimator::DisplayAnimationType::LeftToCenter, "LeftToCenter"},
                    {UIAnimator::DisplayAnimationType::ScaleSmallToNormalAtCenter,
                     "ScaleSmallToNormalAtCenter"},
                    {UIAnimator::DisplayAnimationType::ScaleBigToNormalAtCenter,
                     "ScaleBigToNormalAtCenter"});

DEEPSHOT_ENUM_NAMES(
    UIAnimator::HideAnimationType, {UIAnimator::HideAnimationType::CenterToTop, "CenterToTop"},
    {UIAnimator::HideAnimationType::CenterToRight, "CenterToRight"},
    {UIAnimator::HideAnimationType::CenterToBottom, "CenterToBottom"},
    {UIAnimator::HideAnimationType::CenterToLeft, "CenterToLeft"},
    {UIAnimator::HideAnimationType::ScaleNormalToSmallAtCenter, "ScaleNormalToSmallAtCenter"},
    {UIAnimator::HideAnimationType::ScaleNormalToBigAtCenter, "ScaleNormalToBigAtCenter"});
