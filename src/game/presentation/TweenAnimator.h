// The loop every tween animator component shares: an optional start delay, then one sequence a
// cycle and a wait, again while _repeat holds, and a jump back to the source value on stop.
// Members say what a cycle animates, how long it lasts and what the source value is.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"

#include <optional>

class TweenAnimator : public engine::Component {
    DEEPSHOT_REFLECT(TweenAnimator);

public:
    TweenAnimator() = default;
    // A copy takes the settings only: its task and sequence are its own.
    TweenAnimator(const TweenAnimator& other);
    TweenAnimator& operator=(const TweenAnimator&) = delete;

    // Before the first frame: starts by itself when _animateOnStart is set.
    void Start() override;
    // Sequence callbacks may point at this component: they go with it.
    void OnDestroy() override;

    // Starts the animation task unless it is running.
    void StartAnimation();
    // Stops the task and jumps back to the source value; nothing if it never started.
    void StopAnimation();

    bool Animating() const { return _animating; }
    bool AnimateOnPause() const { return _animateOnPause; }
    const engine::Sequence& AnimationSequence() const { return _animationSequence; }

protected:
    // Appends one cycle to sequence (already in this animator's time mode).
    virtual void BuildCycle(const engine::Sequence& sequence) = 0;
    // Seconds from the start of one cycle to the start of the next.
    virtual float CycleSeconds() const = 0;
    // Appends the return to the source value (zero-length, or as short as the member says).
    virtual void BuildSnap(const engine::Sequence& sequence) = 0;
    // Wait before the first cycle; none: the first cycle begins at once.
    virtual std::optional<float> StartDelay() const { return std::nullopt; }
    // Once a run, after the start delay and before the first cycle.
    virtual void BeforeFirstCycle() {}

    // The settings every member reads from the scene file.
    template <class T> static void DescribeLoop(engine::TypeBuilder<T>& b) {
        b.Field("_repeat", &T::_repeat)
            .Field("_animateOnStart", &T::_animateOnStart)
            .Field("_animateOnPause", &T::_animateOnPause)
            .EntryPoint("StartAnimation", &T::StartAnimation)
            .EntryPoint("StopAnimation", &T::StopAnimation);
    }

    bool _repeat = true;
    bool _animateOnStart = false;
    // Real time: the animation plays on while the game stands still.
    bool _animateOnPause = false;

private:
    engine::Task Animation();
    // A fresh sequence in this animator's time mode, the previous one killed.
    engine::Sequence NewSequence();

    bool _animating = false;
    // Kept after a stop, so that a later stop jumps to the source again.
    engine::TaskHandle _animationTask;
    engine::Sequence _animationSequence;
};
