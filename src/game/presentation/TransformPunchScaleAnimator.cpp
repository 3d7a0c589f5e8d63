// The scale punch of a transform.
#include "game/presentation/TransformPunchScaleAnimator.h"

#include "engine/tween/Tween.h"

// Plays one punch a cycle on the transform taken in Awake, and keeps the scale found there only so
// that the snap can restore it when a stop cuts a punch short.
void TransformPunchScaleAnimator::Awake() {
    _transform = engine::Ref<engine::Transform>(transform());
    _sourceScale = transform()->localScale();
}

void TransformPunchScaleAnimator::BuildCycle(const engine::Sequence& sequence) {
    // With the default timing the punch lasts 0.4 seconds and the next cycle begins after 0.4 +
    // 0.05 + 1.0 = 1.45, so the punch is over before its sequence is killed.
    sequence.Append(Shaped(engine::DOPunchScale(_transform.get(), _animationPunchScale, _duration,
                                                _animationVibrato, _animationElasticity)));
}

void TransformPunchScaleAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOScale(_transform.get(), _sourceScale, 0.0f)));
}

template <>
void engine::ComponentRegistration<TransformPunchScaleAnimator>::Describe(
    TypeBuilder<TransformPunchScaleAnimator>& b) {
    b.Field("_animationPunchScale", &TransformPunchScaleAnimator::_animationPunchScale)
        .Field("_animationVibrato", &TransformPunchScaleAnimator::_animationVibrato)
        .Field("_animationElasticity", &TransformPunchScaleAnimator::_animationElasticity);
    TransformPunchScaleAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(TransformPunchScaleAnimator);
