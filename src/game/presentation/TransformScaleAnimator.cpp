// The scale pulse of a world object's transform.
#include "game/presentation/TransformScaleAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

// Pulses between the scale stored in Awake and a peak built afresh for each cycle; the way back
// and the snap both use the stored scale, so a scale set later is overwritten.
void TransformScaleAnimator::Awake() {
    _sourceScale = transform()->localScale();
}

void TransformScaleAnimator::BuildCycle(const engine::Sequence& sequence) {
    // The peak is an absolute scale, not a factor: a source of (2, 2, 1) goes to (1.04, 1.04, 1).
    const engine::Vector3 peak{_animationScale.x, _animationScale.y, _sourceScale.z};
    sequence.Append(Shaped(engine::DOScale(transform(), peak, _duration)))
        .Append(Shaped(engine::DOScale(transform(), _sourceScale, _duration)));
}

void TransformScaleAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOScale(transform(), _sourceScale, 0.0f)));
}

template <>
void engine::ComponentRegistration<TransformScaleAnimator>::Describe(
    TypeBuilder<TransformScaleAnimator>& b) {
    b.Field("_animationScale", &TransformScaleAnimator::_animationScale);
    TransformScaleAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(TransformScaleAnimator);
