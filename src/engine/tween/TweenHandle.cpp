// Handle settings and controls: each resolves its id and forwards to the record or the manager.
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Settings apply to running roots only; callbacks only before the first step.
TweenNode* Settable(TweenId id) {
    // FindRoot gives null both for a dead id and for a tween that a sequence has taken over, so
    // each caller turns into a quiet no-op in those cases.
    return TweenManager::FindRoot(id);
}

// The pointer to member picks which callback field to fill, so the four On... methods share one
// guard. A callback that comes too late is dropped together with its captures.
void SetCallback(TweenId id, std::function<void()> TweenNode::*slot, std::function<void()> fn) {
    TweenNode* n = Settable(id);
    if (n != nullptr && !n->started()) {
        n->*slot = std::move(fn);
    }
}

} // namespace

template <class Self> bool TweenControl<Self>::IsActive() const {
    // Uses Find, not FindRoot, because a tween inside a live sequence still counts as active.
    return TweenManager::Find(_id) != nullptr;
}

template <class Self> bool TweenControl<Self>::IsPlaying() const {
    const TweenNode* n = TweenManager::Find(_id);
    // Only the outermost record's paused flag matters: Adopt clears the flag of a child, and Pause
    // reaches roots only. A tween two sequences deep therefore reports the state of the top
    // sequence.
    while (n != nullptr && n->parent != NoTweenSlot) {
        n = &TweenManager::NodeAt(n->parent);
    }
    return n != nullptr && !n->paused;
}

template <class Self> Self TweenControl<Self>::SetEase(Ease ease) const {
    if (TweenNode* n = Settable(_id)) {
        n->ease = ease;
    }
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::SetEase(Ease ease, float overshoot) const {
    if (TweenNode* n = Settable(_id)) {
        n->ease = ease;
        n->overshoot = overshoot;
    }
    return Self(_id);
}

template <class Self>
Self TweenControl<Self>::SetEase(Ease ease, float amplitude, float period) const {
    if (TweenNode* n = Settable(_id)) {
        n->ease = ease;
        n->amplitude = amplitude;
        n->period = period;
    }
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::SetDelay(float seconds) const {
    if (TweenNode* n = Settable(_id); n != nullptr && !n->started()) {
        // A negative delay counts as none.
        n->delay = std::max(0.0f, seconds);
    }
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::SetLoops(int loops, LoopType type) const {
    if (TweenNode* n = Settable(_id)) {
        // Any negative count becomes -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3. Other
        // code can then test for endless loops with loops < 0.
        n->loops = loops < 0 ? -1 : std::max(1, loops);
        n->loopType = type;
    }
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::SetUpdate(bool ignoreTimeScale) const {
    if (TweenNode* n = Settable(_id)) {
        n->ignoreTimeScale = ignoreTimeScale;
    }
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::OnUpdate(std::function<void()> fn) const {
    SetCallback(_id, &TweenNode::onUpdate, std::move(fn));
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::OnStepComplete(std::function<void()> fn) const {
    SetCallback(_id, &TweenNode::onStepComplete, std::move(fn));
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::OnComplete(std::function<void()> fn) const {
    SetCallback(_id, &TweenNode::onComplete, std::move(fn));
    return Self(_id);
}

template <class Self> Self TweenControl<Self>::OnKill(std::function<void()> fn) const {
    SetCallback(_id, &TweenNode::onKill, std::move(fn));
    return Self(_id);
}

template <class Self> void TweenControl<Self>::Kill(bool complete) const {
    TweenManager::Kill(_id, complete);
}

template <class Self> void TweenControl<Self>::Pause() const {
    if (TweenNode* n = Settable(_id)) {
        // Only the flag changes, not ops, so a pause from inside a callback lets the current step
        // finish and takes hold at the next Update.
        n->paused = true;
    }
}

template <class Self> void TweenControl<Self>::Play() const {
    if (TweenNode* n = Settable(_id)) {
        n->paused = false;
    }
}

template <class Self> void TweenControl<Self>::Restart() const {
    TweenManager::Restart(_id, false);
}

template <class Self> void TweenControl<Self>::Rewind() const {
    TweenManager::Restart(_id, true);
}

template <class Self> void TweenControl<Self>::Complete() const {
    TweenManager::Complete(_id);
}

template <class Self> float TweenControl<Self>::Elapsed(bool includeLoops) const {
    const TweenNode* n = TweenManager::Find(_id);
    // The position is negative until the first step and again after a rewind; both report 0.
    if (n == nullptr || n->position < 0.0) {
        return 0.0f;
    }
    if (includeLoops) {
        return static_cast<float>(n->position);
    }
    // The position runs on across loops. With 2 second loops and a position of 5, the total is 5,
    // while the time within the third loop is 1.
    return static_cast<float>(n->localAt(n->position, n->loopAt(n->position)));
}

template <class Self> float TweenControl<Self>::Duration(bool includeLoops) const {
    const TweenNode* n = TweenManager::Find(_id);
    if (n == nullptr) {
        return 0.0f;
    }
    return static_cast<float>(includeLoops ? n->fullDuration() : n->duration);
}

template <class Self> int TweenControl<Self>::CompletedLoops() const {
    const TweenNode* n = TweenManager::Find(_id);
    // Worked out from the position on request; no separate counter has to be kept in step.
    return n == nullptr ? 0 : static_cast<int>(n->completedLoopsAt(n->position));
}

// The member bodies live in this source file, so other files can link only to the instantiations
// made here. A new handle type needs its own line.
template class TweenControl<TweenHandle>;
template class TweenControl<Sequence>;

TweenHandle TweenHandle::From(bool relative) const {
    TweenNode* n = Settable(_id);
    // A second From is refused because the first has already swapped start and end. The target is
    // checked last, before the getter below gets to read from it.
    if (n == nullptr || n->kind != TweenKind::Value || n->started() || n->startFixed ||
        (n->hasTarget && !n->target)) {
        return *this;
    }
    TweenValue current = n->getter();
    for (int c = 0; c < n->dims; ++c) {
        // With a current value of 10 and a given value of 4, the tween runs from 4 to 10, or from
        // 14 to 10 when relative.
        n->start.v[c] = relative ? current.v[c] + n->end.v[c] : n->end.v[c];
    }
    n->end = current;
    // Keeps Startup from reading the start again and from adding it to the end, which is now an
    // absolute value.
    n->startFixed = true;
    // Written at once, so the target shows the start value during a delay too.
    n->setter(n->start);
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    // Startup adds the start to the end once, so the flag has no use after that; after From the
    // end is already absolute.
    if (TweenNode* n = Settable(_id); n != nullptr && !n->startupDone && !n->startFixed) {
        n->relative = relative;
    }
    return *this;
}

} // namespace engine
