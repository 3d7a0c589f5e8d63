// Sequence building: items are kept sorted by start so a step walks them in timeline order.
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The sequence while it can still be built: a running root that has not stepped yet.
TweenNode* Building(TweenId id) {
    // Looked up from the id on every building call, so a call on a sequence that has ended or
    // already stepped does nothing.
    TweenNode* n = TweenManager::FindRoot(id);
    return n != nullptr && n->kind == TweenKind::Sequence && !n->started() ? n : nullptr;
}

void AddItem(TweenNode& seq, SequenceItem item) {
    // upper_bound puts a new item after those with the same start, so items at one moment keep the
    // order in which they were added.
    auto at = std::upper_bound(seq.items.begin(), seq.items.end(), item.start,
                               [](double start, const SequenceItem& i) { return start < i.start; });
    // An item placed before the current end leaves the duration as it is; only a later end extends
    // it.
    seq.duration = std::max(seq.duration, item.end);
    seq.items.insert(at, std::move(item));
}

void Place(TweenId seqId, TweenId childId, double at, bool fromEnd) {
    TweenNode* seq = Building(seqId);
    TweenNode* child = TweenManager::FindRoot(childId);
    // A refused tween is not adopted and stays as it was, with its delay untouched.
    if (seq == nullptr || child == nullptr || child == seq || child->started()) {
        return;
    }
    if (fromEnd) {
        at = seq->duration;
    }
    at = std::max(0.0, at);
    // Stored before the child's delay is added, so a later Join lines up with the place, not with
    // the delayed start. A tween placed at 2 with delay 0.5 and full duration 1 occupies 2.5 to
    // 3.5, and Join then uses 2.
    seq->lastInsert = at;
    TweenManager::Adopt(*seq, *child);
    // Inside a sequence a delay is just a later place on the timeline.
    double start = at + child->delay;
    // Already counted in start; left in place it would be waited for twice.
    child->delay = 0.0f;
    child->delayDone = true;
    AddItem(*seq, SequenceItem{start, start + child->fullDuration(), child->slot, {}});
}

} // namespace

Sequence Sequence::Create() {
    return Sequence(TweenManager::CreateSequence());
}

Sequence Sequence::Append(TweenHandle tween) const {
    Place(_id, tween.id(), 0.0, true);
    return *this;
}

Sequence Sequence::Join(TweenHandle tween) const {
    if (TweenNode* seq = Building(_id)) {
        Place(_id, tween.id(), seq->lastInsert, false);
    }
    return *this;
}

Sequence Sequence::Insert(float atSeconds, TweenHandle tween) const {
    Place(_id, tween.id(), atSeconds, false);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenNode* seq = Building(_id)) {
        // No item is stored for a gap: the next Append simply starts at the longer duration.
        // Negative seconds count as 0.
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (TweenNode* seq = Building(_id)) {
        double shift = std::max(0.0f, seconds);
        // Every item moves by the same amount, so the list stays sorted.
        for (SequenceItem& item : seq->items) {
            item.start += shift;
            item.end += shift;
        }
        seq->duration += shift;
        seq->lastInsert += shift;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    if (TweenNode* seq = Building(_id)) {
        // A callback is an item of zero length without a tween slot. It does not touch lastInsert,
        // so a Join after it still refers to the last tween placed.
        AddItem(*seq, SequenceItem{seq->duration, seq->duration, NoTweenSlot, std::move(fn)});
    }
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
    if (TweenNode* seq = Building(_id)) {
        // A time past the current end lengthens the sequence up to the callback.
        double at = std::max(0.0f, atSeconds);
        AddItem(*seq, SequenceItem{at, at, NoTweenSlot, std::move(fn)});
    }
    return *this;
}

} // namespace engine
