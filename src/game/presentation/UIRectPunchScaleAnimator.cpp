// The scale punch of a UI rectangle.
#include "game/presentation/UIRectPunchScaleAnimator.h"

#include "engine/tween/Tween.h"

// Punches a rectangle's scale and lets it spring back. Awake records the rectangle and its local
// scale, BuildCycle appends the punch, and BuildSnap appends a zero-length tween to the recorded
// scale, so Awake has to run before either.
void UIRectPunchScaleAnimator::Awake() {
    _rect = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
    _sourceScale = transform()->localScale();
}

void UIRectPunchScaleAnimator::BuildCycle(const engine::Sequence& sequence) {
    // The punch vector is an offset, not a target: 0.05 on a scale of 1 pushes towards 1.05.
    sequence.Append(Shaped(engine::DOPunchScale(_rect.get(), _animationPunchScale, _duration,
                                                _animationVibrato, _animationElasticity)));
}

void UIRectPunchScaleAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOScale(_rect.get(), _sourceScale, 0.0f)));
}

template <>
void engine::ComponentRegistration<UIRectPunchScaleAnimator>::Describe(
    TypeBuilder<UIRectPunchScaleAnimator>& b) {
    b.Field("_animationPunchScale", &UIRectPunchScaleAnimator::_animationPunchScale)
        .Field("_animationVibrato", &UIRectPunchScaleAnimator::_animationVibrato)
        .Field("_animationElasticity", &UIRectPunchScaleAnimator::_animationElasticity);
    UIRectPunchScaleAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UIRectPunchScaleAnimator);
