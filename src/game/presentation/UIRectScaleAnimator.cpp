// The scale pulse of a UI rectangle.
#include "game/presentation/UIRectScaleAnimator.h"

#include "engine/tween/Tween.h"

// Pulses a rectangle's scale. Awake records the resting scale, which BuildCycle returns to in its
// second leg and BuildSnap restores with a zero-length tween.
void UIRectScaleAnimator::Awake() {
    _rect = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
    _sourceScale = transform()->localScale();
}

void UIRectScaleAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::RectTransform* rect = _rect.get();
    // Only x and y come from the setting: with 1.04 for both and a resting scale of (1, 1, 1), the
    // peak is (1.04, 1.04, 1).
    const engine::Vector3 peak{_animationScale.x, _animationScale.y, _sourceScale.z};
    sequence.Append(Shaped(engine::DOScale(rect, peak, _duration)))
        .Append(Shaped(engine::DOScale(rect, _sourceScale, _duration)));
}

void UIRectScaleAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOScale(_rect.get(), _sourceScale, 0.0f)));
}

template <>
void engine::ComponentRegistration<UIRectScaleAnimator>::Describe(
    TypeBuilder<UIRectScaleAnimator>& b) {
    b.Field("_animationScale", &UIRectScaleAnimator::_animationScale);
    UIRectScaleAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UIRectScaleAnimator);
