// The tween animators that play one curve over a set duration: their easing, start delay,
// tween length and rest between cycles, and the shaping every one of their tweens gets.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/presentation/TweenAnimator.h"

class TimedTweenAnimator : public TweenAnimator {
protected:
    std::optional<float> StartDelay() const override { return _startDelay; }
    // The cycle of a member that goes to its animation value and back.
    float CycleSeconds() const override { return 2.0f * _duration + _nextAnimationDelay; }
    // tween with this animator's easing and time mode.
    engine::TweenHandle Shaped(engine::TweenHandle tween) const {
        return tween.SetEase(_ease).SetUpdate(_animateOnPause);
    }

    template <class T> static void DescribeTiming(engine::TypeBuilder<T>& b) {
        b.Field("_ease", &T::_ease)
            .Field("_startDelay", &T::_startDelay)
            .Field("_duration", &T::_duration)
            .Field("_nextAnimationDelay", &T::_nextAnimationDelay);
        DescribeLoop(b);
    }

    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;         // seconds
    float _duration = 0.4f;           // seconds of one tween
    float _nextAnimationDelay = 1.0f; // seconds of rest after a cycle
};
