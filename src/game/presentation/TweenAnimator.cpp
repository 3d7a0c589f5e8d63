// The shared animation task of the tween animators: start delay, cycles, stop and snap.
#include "game/presentation/TweenAnimator.h"

// Runs a task that builds a sequence, waits out the cycle and builds the next one. The wait comes
// from CycleSeconds and not from the sequence's end, so an override has to cover what its
// BuildCycle appends. Cycles and snaps share _animationSequence, and each new one kills the one
// before.
TweenAnimator::TweenAnimator(const TweenAnimator& other)
    : Component(other), _repeat(other._repeat), _animateOnStart(other._animateOnStart),
      _animateOnPause(other._animateOnPause) {
}

void TweenAnimator::Start() {
    if (_animateOnStart) {
        StartAnimation();
    }
}

void TweenAnimator::OnDestroy() {
    _animationSequence.Kill();
}

void TweenAnimator::StartAnimation() {
    if (_animating) {
        return;
    }
    _animationTask = StartTask(Animation());
    _animating = true;
}

void TweenAnimator::StopAnimation() {
    if (!_animationTask.valid()) {
        return;
    }
    engine::TaskHandle running = _animationTask;
    StopTask(running);
    _animating = false;
    // The interrupted cycle is killed before the snap is built, so its tweens cannot pull the
    // target away from the source value again.
    BuildSnap(NewSequence());
}

engine::Sequence TweenAnimator::NewSequence() {
    _animationSequence.Kill();
    _animationSequence = engine::Sequence::Create().SetUpdate(_animateOnPause);
    return _animationSequence;
}

engine::Task TweenAnimator::Animation() {
    if (std::optional<float> delay = StartDelay()) {
        if (_animateOnPause) {
            co_await engine::WaitForSecondsRealtime{*delay};
        } else {
            co_await engine::WaitForSeconds{*delay};
        }
    }
    BeforeFirstCycle();
    do {
        BuildCycle(NewSequence());
        const float wait = CycleSeconds();
        if (_animateOnPause) {
            co_await engine::WaitForSecondsRealtime{wait};
        } else {
            co_await engine::WaitForSeconds{wait};
        }
    } while (_repeat);
    // A run without _repeat ends like a stop from outside, which clears _animating and lets it
    // start again.
    StopAnimation();
}
