// The size pulse of a UI rectangle.
#include "game/presentation/UIRectSizeDeltaAnimator.h"

#include "engine/tween/Tween.h"

// Pulses a rectangle's size delta. Awake records the resting size, BuildCycle tweens to the set
// size and then back to the recorded one, and BuildSnap restores it with a zero-length tween.
void UIRectSizeDeltaAnimator::Awake() {
    engine::RectTransform* rect = gameObject()->rectTransform();
    _rect = engine::Ref<engine::RectTransform>(rect);
    // The size is read through the pointer, so without a rectangle the recorded size keeps its
    // initial value.
    if (rect != nullptr) {
        _sourceSizeDelta = rect->sizeDelta();
    }
}

void UIRectSizeDeltaAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::RectTransform* rect = _rect.get();
    sequence.Append(Shaped(engine::DOSizeDelta(rect, _animationSizeDelta, _duration)))
        .Append(Shaped(engine::DOSizeDelta(rect, _sourceSizeDelta, _duration)));
}

void UIRectSizeDeltaAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOSizeDelta(_rect.get(), _sourceSizeDelta, 0.0f)));
}

template <>
void engine::ComponentRegistration<UIRectSizeDeltaAnimator>::Describe(
    TypeBuilder<UIRectSizeDeltaAnimator>& b) {
    b.Field("_animationSizeDelta", &UIRectSizeDeltaAnimator::_animationSizeDelta);
    UIRectSizeDeltaAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UIRectSizeDeltaAnimator);
