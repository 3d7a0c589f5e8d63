// Owner of every running tween and sequence; the loop advances them once per frame, in its
// "tweens" phase (after tasks, before LateUpdate).
//
// Timing rules:
//   - A tween created before the tweens phase of a frame (in Update, a task, or between frames)
//     advances by that frame's whole delta in the same phase; one created during the phase (in
//     a tween callback) or after it makes its first step in the next frame.
//   - Start values are read at a tween's first step, after its delay, so tweens started in the
//     same frame chain: a zero-length tween sets a value that the next one starts from.
//   - Scaled tweens advance by Time::deltaTime, real-time ones by Time::unscaledDeltaTime; a
//     tween whose delta is 0 does not step at all (nothing scaled moves at time scale 0).
//   - Tweens step in creation order; a sequence steps its items in timeline order.
//   - A tween whose target has been destroyed dies at its next step without touching it; inside
//     a sequence it is skipped while the rest of the sequence plays on.
//   - Creating, killing or completing tweens inside callbacks is safe; records are recycled only
//     once no walk or callback is running, and a frame of stepping does not allocate.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenValue.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace engine {

struct TweenNode;

class TweenManager {
public:
    // Loop side: advance scaled tweens by Time::deltaTime and real-time ones by unscaledDeltaTime.
    static void Update();
    // Running tweens and sequences (tweens inside a sequence are not counted).
    static size_t ActiveCount();
    // Drops every tween without callbacks (program end and test set-up).
    static void Reset();

    // Kills the running tweens whose target is this object (not tweens inside sequences);
    // complete: they jump to their end first. Returns how many there were.
    static int KillTweensOf(const Object* target, bool complete);

    // Tween side, for TweenHandle, Sequence and Tween.h. A null target means no auto-stop.
    static TweenId CreateValue(Ref<const Object> target, int dims,
                               std::function<TweenValue()> getter,
                               std::function<void(const TweenValue&)> setter, TweenValue end,
                               float duration);
    // points are offsets from the start value, first and last zero; times their seconds. Both
    // are copied into the record.
    static TweenId CreatePath(Ref<const Object> target, int dims,
                              std::function<TweenValue()> getter,
                              std::function<void(const TweenValue&)> setter,
                              std::span<const TweenValue> points, std::span<const double> times);
    static TweenId CreateSequence();
    // nullptr once the tween has died.
    static TweenNode* Find(TweenId id);
    // nullptr once dead or when a sequence owns it.
    static TweenNode* FindRoot(TweenId id);
    static TweenNode& NodeAt(uint32_t slot);
    // Hands a running, not yet stepped tween over to a sequence.
    static void Adopt(TweenNode& sequence, TweenNode& child);
    static void Kill(TweenId id, bool complete);
    static void Complete(TweenId id);
    // Back to the start values and the delay; paused or playing.
    static void Restart(TweenId id, bool paused);
};

} // namespace engine
