// Handles to tweens and sequences: small values that resolve to nothing once their tween has
// completed or was killed. Settings are fluent (each returns the handle); on a dead handle, and
// on a tween that a sequence has taken over, settings and controls do nothing.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

enum class LoopType : int32_t {
    Restart,     // every loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // every loop carries on from where the last one ended (sequences restart)
};

// Names a tween owned by the TweenManager; generation 0 names nothing.
struct TweenId {
    uint32_t slot = 0;
    uint64_t generation = 0;
};

template <class Self> class TweenControl {
public:
    TweenControl() = default;
    explicit TweenControl(TweenId id) : _id(id) {}
    TweenId id() const { return _id; }

    // Alive: waiting for its delay, running or paused; a tween inside a live sequence counts.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    // Default OutQuad for a tween; Linear for a sequence, where it shapes the whole timeline.
    Self SetEase(Ease ease) const;
    // For the back curves: how far they overshoot (1.70158 by default).
    Self SetEase(Ease ease, float overshoot) const;
    // For the elastic curves: amplitude (1 by default) and period (0: the curve's standard one).
    Self SetEase(Ease ease, float amplitude, float period) const;
    // Seconds before the first loop starts; inside a sequence it shifts the tween instead.
    Self SetDelay(float seconds) const;
    // Number of loops, -1 forever; endless loops of zero length or inside a sequence play once.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // true: advance by Time::unscaledDeltaTime (runs at time scale 0); false: Time::deltaTime.
    Self SetUpdate(bool ignoreTimeScale) const;

    // Callbacks are stored once, before the first step; later calls are ignored.
    // After every step that moved the value.
    Self OnUpdate(std::function<void()> fn) const;
    // At the end of every loop, the last one included.
    Self OnStepComplete(std::function<void()> fn) const;
    // Once, at the end of the last loop.
    Self OnComplete(std::function<void()> fn) const;
    // Once, whenever it dies: completed, killed, or its target destroyed.
    Self OnKill(std::function<void()> fn) const;

    // complete: jump to the end first (firing what the jump passes); infinite loops just die.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;
    // Back to the start value and playing again, delay included.
    void Restart() const;
    // Back to the start value, paused; Play starts it again, delay included.
    void Rewind() const;
    // Jumps to the end, fires OnComplete and dies; ignored for infinite loops.
    void Complete() const;

    // Seconds played after the delay: all loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity for infinite loops); 0 for a dead handle.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

protected:
    TweenId _id;
};

// A single value tween (see Tween.h for the ways to make one).
class TweenHandle : public TweenControl<TweenHandle> {
public:
    using TweenControl::TweenControl;

    // Starts from the given value (now) and goes to the value the target has now; relative:
    // the given value is an offset from the current one. Only before the first step.
    TweenHandle From(bool relative = false) const;
    // The end value is an offset from the start value read at the first step. A punch or shake
    // made relative rides on whatever else moves its target: a value someone else set since its
    // last step becomes the base its offsets add to.
    TweenHandle SetRelative(bool relative = true) const;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::LoopType, {engine::LoopType::Restart, "Restart"},
                    {engine::LoopType::Yoyo, "Yoyo"},
                    {engine::LoopType::Incremental, "Incremental"});
