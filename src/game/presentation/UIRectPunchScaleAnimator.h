// Punches the scale of the object's UI rectangle by _animationPunchScale and lets it spring back
// (the cross-promotion button); the UI rectangle counterpart of TransformPunchScaleAnimator.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector3.h"
#include "game/presentation/TimedTweenAnimator.h"

#include <cstdint>

class UIRectPunchScaleAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UIRectPunchScaleAnimator);

public:
    // Takes the UI rectangle and its scale as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    // The punch, a breath, then the rest.
    float CycleSeconds() const override { return _duration + SettleSeconds + _nextAnimationDelay; }
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    static constexpr float SettleSeconds = 0.05f;

    engine::Ref<engine::RectTransform> _rect;
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _animationPunchScale{0.05f, 0.05f, 0.05f};
    int32_t _animationVibrato = 8; // swings a second
    float _animationElasticity = 1.0f;
};
