// Pulses a UI rectangle twice, to _animationFirstScale and back, then to the larger
// _animationSecondScale and back; its easing shapes the whole double pulse, not each step.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "game/presentation/TweenAnimator.h"

class UIRectDoubleScaleAnimator : public TweenAnimator {
    DEEPSHOT_REFLECT(UIRectDoubleScaleAnimator);

public:
    // Takes the rectangle and its scale as the source.
    void Awake() override;

protected:
    std::optional<float> StartDelay() const override { return _startDelay; }
    void BuildCycle(const engine::Sequence& sequence) override;
    // The two pulses, a breath, then the rest.
    float CycleSeconds() const override {
        return 2.0f * _firstScaleDuration + 2.0f * _secondScaleDuration + SettleSeconds +
               _nextAnimationDelay;
    }
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    static constexpr float SettleSeconds = 0.05f;

    engine::TweenHandle Scale(engine::Vector3 to, float seconds) const;

    engine::Ref<engine::RectTransform> _rect;
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _animationFirstScale{1.04f, 1.04f, 1.04f};
    engine::Vector3 _animationSecondScale{1.08f, 1.08f, 1.08f};
    float _firstScaleDuration = 0.2f;  // seconds of each step of the first pulse
    float _secondScaleDuration = 0.2f; // seconds of each step of the second pulse
    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;
    float _nextAnimationDelay = 0.8f;
};
