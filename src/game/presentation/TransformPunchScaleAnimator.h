// Punches the scale of the object's transform by _animationPunchScale and lets it spring back;
// the transform counterpart of UIRectPunchScaleAnimator.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/presentation/TimedTweenAnimator.h"

#include <cstdint>

class TransformPunchScaleAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(TransformPunchScaleAnimator);

public:
    // Takes the transform and its scale as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    // The punch, a breath, then the rest.
    float CycleSeconds() const override { return _duration + SettleSeconds + _nextAnimationDelay; }
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    static constexpr float SettleSeconds = 0.05f;

    engine::Ref<engine::Transform> _transform;
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _animationPunchScale{0.05f, 0.05f, 0.05f};
    int32_t _animationVibrato = 8; // swings a second
    float _animationElasticity = 1.0f;
};
