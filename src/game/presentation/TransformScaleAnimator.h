// Pulses the scale of the object's own transform out to _animationScale and back; the world
// object counterpart of UIRectScaleAnimator.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/presentation/TimedTweenAnimator.h"

class TransformScaleAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(TransformScaleAnimator);

public:
    // Takes the transform's scale as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    // The peak of the pulse; z keeps the source value.
    engine::Vector2 _animationScale{1.04f, 1.04f};
};
