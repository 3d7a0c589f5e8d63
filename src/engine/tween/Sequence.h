// A timeline of tweens, intervals and callbacks that plays as one tween. A sequence is built
// before its first step; the tweens it takes are owned (and killed) by it from then on.
#pragma once

#include "engine/tween/TweenHandle.h"

#include <functional>

namespace engine {

class Sequence : public TweenControl<Sequence> {
public:
    using TweenControl::TweenControl;

    // An empty running sequence (it completes at its first step if nothing is added).
    static Sequence Create();

    // After everything so far (a tween's delay shifts it further).
    Sequence Append(TweenHandle tween) const;
    // At the start of the last tween appended, joined or inserted.
    Sequence Join(TweenHandle tween) const;
    Sequence Insert(float atSeconds, TweenHandle tween) const;
    Sequence AppendInterval(float seconds) const;
    // Shifts everything already in the sequence later.
    Sequence PrependInterval(float seconds) const;
    // Called when the timeline passes its place (once for a sequence that does not loop).
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;

    // A sequence nests inside another like any tween.
    operator TweenHandle() const { return TweenHandle(_id); }
};

} // namespace engine
