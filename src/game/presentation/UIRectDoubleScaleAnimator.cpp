// The double scale pulse of a UI rectangle.
#include "game/presentation/UIRectDoubleScaleAnimator.h"

#include "engine/tween/Tween.h"

// Chains four scale steps on the rectangle, out and back twice, with both returns and the snap
// going to the scale stored in Awake. The steps are linear and the easing sits on the sequence, so
// it bends the time of the whole chain.
void UIRectDoubleScaleAnimator::Awake() {
    _rect = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
    _sourceScale = transform()->localScale();
}

engine::TweenHandle UIRectDoubleScaleAnimator::Scale(engine::Vector3 to, float seconds) const {
    // Linear steps: the sequence's easing alone shapes the pulse.
    return engine::DOScale(_rect.get(), to, seconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(_animateOnPause);
}

void UIRectDoubleScaleAnimator::BuildCycle(const engine::Sequence& sequence) {
    // With OutSine and four steps of 0.2 seconds, the first pulse is half the chain but is done
    // after a third of its 0.8 seconds, about 0.27, so the second pulse plays slower.
    sequence.SetEase(_ease)
        .Append(Scale(_animationFirstScale, _firstScaleDuration))
        .Append(Scale(_sourceScale, _firstScaleDuration))
        .Append(Scale(_animationSecondScale, _secondScaleDuration))
        .Append(Scale(_sourceScale, _secondScaleDuration));
}

void UIRectDoubleScaleAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.SetEase(_ease).Append(Scale(_sourceScale, 0.0f));
}

template <>
void engine::ComponentRegistration<UIRectDoubleScaleAnimator>::Describe(
    TypeBuilder<UIRectDoubleScaleAnimator>& b) {
    using T = UIRectDoubleScaleAnimator;
    // The timing fields are listed here because this animator has two durations and does not
    // derive from TimedTweenAnimator.
    b.Field("_animationFirstScale", &T::_animationFirstScale)
        .Field("_animationSecondScale", &T::_animationSecondScale)
        .Field("_firstScaleDuration", &T::_firstScaleDuration)
        .Field("_secondScaleDuration", &T::_secondScaleDuration)
        .Field("_ease", &T::_ease)
        .Field("_startDelay", &T::_startDelay)
        .Field("_nextAnimationDelay", &T::_nextAnimationDelay);
    T::DescribeLoop(b);
}
DEEPSHOT_REGISTER(UIRectDoubleScaleAnimator);
