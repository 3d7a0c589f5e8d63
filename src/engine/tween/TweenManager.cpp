// Tween bookkeeping: slot storage with deferred recycling, the per-frame walk, and the stepping
// of value, path and sequence tweens to a position in time.
#include "engine/tween/TweenManager.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// Records made up front, so that the first tweens of play reuse storage like every later one.
constexpr uint32_t WarmNodes = 64;
// Capacity of each list in a record, not a limit: a longer path or sequence still grows its list.
constexpr size_t WarmItems = 32;

// Made with room for a punch's swings or a short sequence, so its reuse never grows them.
std::unique_ptr<TweenNode> MakeNode() {
    auto node = std::make_unique<TweenNode>();
    node->points.reserve(WarmItems);
    node->times.reserve(WarmItems);
    node->items.reserve(WarmItems);
    return node;
}

struct State {
    State() {
        nodes.reserve(256);
        freeSlots.reserve(256);
        pendingFree.reserve(256);
        roots.reserve(256);
        Warm();
    }
    // Also called by Reset. It expects nodes and freeSlots to be empty, since it hands out the
    // slot numbers from 0 up to WarmNodes - 1.
    void Warm() {
        for (uint32_t i = 0; i < WarmNodes; ++i) {
            nodes.push_back(MakeNode());
        }
        // Handed out from the back: slot 0 first.
        for (uint32_t slot = WarmNodes; slot-- > 0;) {
            freeSlots.push_back(slot);
        }
    }
    // Held by pointer so that a record keeps its address when this vector grows, which a callback
    // that creates a tween can cause in the middle of a step.
    std::vector<std::unique_ptr<TweenNode>> nodes;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> pendingFree; // killed, recycled once nothing is running
    std::vector<TweenId> roots;        // creation order; stale entries dropped after each walk
    uint64_t nextGeneration = 1;       // never reset, so handles from before a Reset stay dead
    // Number of Busy scopes now open, plus one during Recycle; killed records are reused only when
    // it returns to 0.
    int depth = 0;
};

State& S() {
    static State state;
    return state;
}

void Recycle() {
    auto& s = S();
    ++s.depth; // a destroyed capture that touches tweens must not recycle re-entrantly
    // The size is read again on each pass: destroying a capture can kill further tweens, which are
    // appended here and recycled in the same run.
    for (size_t i = 0; i < s.pendingFree.size(); ++i) {
        uint32_t slot = s.pendingFree[i];
        TweenNode& n = *s.nodes[slot];
        // The lists keep their storage for the record's next use.
        std::vector<TweenValue> points = std::move(n.points);
        std::vector<double> times = std::move(n.times);
        std::vector<SequenceItem> items = std::move(n.items);
        // Clears every setting and destroys the getter, setter and callbacks, releasing what they
        // captured. The slot number is put back right after.
        n = TweenNode{};
        n.slot = slot;
        points.clear();
        times.clear();
        items.clear();
        n.points = std::move(points);
        n.times = std::move(times);
        n.items = std::move(items);
        s.freeSlots.push_back(slot);
    }
    s.pendingFree.clear();
    --s.depth;
}

// Held around everything that may run callbacks.
struct Busy {
    // Scopes nest, for example when a callback inside Update calls Kill; only the outermost one
    // recycles on its way out.
    Busy() { ++S().depth; }
    ~Busy() {
        if (--S().depth == 0) {
            Recycle();
        }
    }
    // A copy would lower depth twice for a single increment.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

// The root being stepped; a callback that kills or controls it ends the step at once.
struct Watch {
    TweenNode* root;
    uint64_t generation;
    uint32_t ops;
};

// Take it before the step begins; Intact later compares the record with this snapshot.
Watch WatchOf(TweenNode& root) {
    return {&root, root.generation, root.ops};
}

bool Intact(const Watch& w) {
    // A kill zeroes the generation, while a restart or a completion of the live tween shows up in
    // ops.
    return w.root->generation == w.generation && w.root->ops == w.ops;
}

// The result tells whether the step may go on, even if no callback is set. fn refers into a
// record, which stays valid if the callback kills that tween, because recycling waits for Busy to
// end.
bool Fire(const std::function<void()>& fn, const Watch& w) {
    if (fn) {
        fn();
    }
    return Intact(w);
}

bool TargetLost(const TweenNode& n) {
    // hasTarget tells a tween whose target is gone from one that never had a target and runs
    // without one.
    return n.hasTarget && !n.target;
}

float Eased(const TweenNode& n, float u) {
    // The ends bypass the curve and come out as exactly 0 and 1; ValueAt relies on this when it
    // compares with 1.
    if (u <= 0.0f) {
        return 0.0f;
    }
    if (u >= 1.0f) {
        return 1.0f;
    }
    return EvaluateEase(n.ease, u, n.overshoot, n.amplitude, n.period);
}

// Progress through a loop in [0, 1], after the loop's direction.
float Progress(const TweenNode& n, int64_t loop, double local) {
    // A loop of zero length counts as finished, which also avoids a division by zero. Otherwise,
    // 0.5 seconds into a 2 second loop gives 0.25, or 0.75 in a backward loop.
    double u = n.duration > 0.0 ? local / n.duration : 1.0;
    return static_cast<float>(n.backwardLoop(loop) ? 1.0 - u : u);
}

TweenValue ValueAt(const TweenNode& n, int64_t loop, double local) {
    float u = Progress(n, loop, local);
    TweenValue out = n.start;
    if (n.kind == TweenKind::Value) {
        float e = Eased(n, u);
        // Incremental loops add one whole change per loop already played. From 0 to 10, halfway
        // through loop 2 with linear ease, the value is 5 + 20 = 25.
        float carried = n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        for (int c = 0; c < n.dims; ++c) {
            // The end is written exactly, not start + change, so tweens settle on it.
            float v = e == 1.0f ? n.end.v[c] : n.start.v[c] + n.change.v[c] * e;
            out.v[c] = v + n.change.v[c] * carried;
        }
        return out;
    }
    // A path moves through its whole time evenly and applies the ease within each segment. With
    // times 0, 1 and 3 and t = 2, the search stops at i = 2, halfway through the segment from
    // point 1 to point 2. At least two points are needed.
    double t = u * n.duration;
    size_t last = n.points.size() - 1;
    size_t i = 1;
    while (i < last && n.times[i] < t) {
        ++i;
    }
    double length = n.times[i] - n.times[i - 1];
    // A segment of zero length jumps straight to its end point.
    float e = Eased(n, length > 0.0 ? static_cast<float>((t - n.times[i - 1]) / length) : 1.0f);
    const TweenValue& a = n.points[i - 1];
    const TweenValue& b = n.points[i];
    for (int c = 0; c < n.dims; ++c) {
        // Points are offsets, so they are added to the start value already in out.
        out.v[c] += a.v[c] + (b.v[c] - a.v[c]) * e;
    }
    return out;
}

void Startup(TweenNode& n) {
    // Stays set after a rewind, so a restarted tween keeps the start and end worked out at its
    // first step and does not add a relative offset twice.
    n.startupDone = true;
    if (n.kind == TweenKind::Sequence) {
        return;
    }
    if (!n.startFixed) {
        n.start = n.getter();
        if (n.relative) {
            for (int c = 0; c < n.dims; ++c) {
                // An offset of 5 on a start of 10 becomes an end of 15.
                n.end.v[c] += n.start.v[c];
            }
        }
    }
    if (n.kind != TweenKind::Value) {
        return;
    }
    // Relative tweens are left out so that an offset of 720 still makes two full turns.
    if (n.shortestRotation && !n.relative) {
        // Turn the short way; the start moves by whole turns so the end stays as given.
        for (int c = 0; c < n.dims; ++c) {
            float diff = n.end.v[c] - n.start.v[c];
            // From 350 to 10 the difference is -340 and the remainder 20, so the start becomes -10
            // and the tween turns 20 degrees forward.
            float shortest = std::remainder(diff, 360.0f);
            if (shortest != diff) {
                n.start.v[c] = n.end.v[c] - shortest;
            }
        }
    }
    for (int c = 0; c < n.dims; ++c) {
        // Worked out last, after the start and end have taken their final values; ValueAt builds
        // on it.
        n.change.v[c] = n.end.v[c] - n.start.v[c];
    }
}

// Declared early because sequences recurse: Goto leads to GotoSequence, then Walk, and back to
// Goto for each child.
bool Goto(TweenNode& n, double to, const Watch& w);

void ResetToStart(TweenNode& n);

void RewindChildren(TweenNode& seq) {
    // Goes backwards so that when several items drive the same value, the earliest one writes last
    // and its start value remains.
    for (size_t i = seq.items.size(); i-- > 0;) {
        if (seq.items[i].slot != NoTweenSlot) {
            ResetToStart(*S().nodes[seq.items[i].slot]);
        }
    }
}

void ResetToStart(TweenNode& n) {
    // A negative position means no step has been made since creation or the last rewind, so there
    // is nothing to undo.
    if (n.position < 0.0) {
        return;
    }
    if (n.kind == TweenKind::Sequence) {
        RewindChildren(n);
    } else if (n.startupDone && !TargetLost(n)) {
        // Calls the setter directly, so a rewind fires no callbacks.
        n.setter(ValueAt(n, 0, 0.0));
    }
    // With -1 rather than 0, a next step to exactly 0 still counts as movement and writes the
    // value.
    n.position = -1.0;
}

bool GotoTweener(TweenNode& n, double to, const Watch& w) {
    double full = n.fullDuration();
    // Walk passes times beyond a child's end: a 1 second child placed at 2 gets 3 when the
    // sequence is at 5, and settles at 1.
    to = std::clamp(to, 0.0, full);
    double from = n.position;
    // A child that is already at its end stays quiet on later frames: no write and no callbacks.
    if (to == from) {
        return true;
    }
    if (TargetLost(n)) {
        // The position still moves on, so the child keeps pace with its sequence without its
        // getter or setter being called.
        n.position = to;
        return true;
    }
    if (!n.startupDone) {
        Startup(n);
    }
    int64_t loop = n.loopAt(to);
    // If the target no longer holds what this tween last wrote, something else has moved it, and
    // that value becomes the new base. After writing 12 from a base of 10, finding 20 makes the
    // base 20.
    if (n.kind == TweenKind::Path && n.relative) {
        const TweenValue now = n.getter();
        if (n.hasWritten && !std::equal(now.v, now.v + n.dims, n.written.v)) {
            n.start = now;
        }
    }
    const TweenValue value = ValueAt(n, loop, n.localAt(to, loop));
    n.setter(value);
    n.written = value;
    n.hasWritten = true;
    // Stored before any callback, so handles read the new time there and a restart from a callback
    // is not overwritten.
    n.position = to;
    if (!Fire(n.onUpdate, w)) {
        return false;
    }
    // Moving backwards, as in a yoyo sequence, fires onUpdate only.
    if (to > from) {
        // One long step can pass several loop ends: with 1 second loops, going from 0.5 to 2.5
        // fires twice.
        for (int64_t k = n.completedLoopsAt(from); k < n.completedLoopsAt(to); ++k) {
            if (!Fire(n.onStepComplete, w)) {
                return false;
            }
        }
        if (to >= full) {
            return Fire(n.onComplete, w);
        }
    }
    return true;
}

// Moves the timeline of a sequence from one sequence time to another (from -1: before the
// start, so items at 0 count as passed). Callbacks fire when passed, in either direction.
bool Walk(TweenNode& seq, double from, double to, const Watch& w, bool callbacks) {
    size_t count = seq.items.size();
    if (to >= from) {
        for (size_t i = 0; i < count; ++i) {
            const SequenceItem& item = seq.items[i];
            // Relies on the items being sorted by start: nothing after this one can have begun.
            if (item.start > to) {
                break;
            }
            if (item.slot == NoTweenSlot) {
                // The strict comparison keeps a callback lying exactly at the old time from firing
                // again, since the walk that arrived there has fired it.
                if (callbacks && item.start > from && !Fire(item.callback, w)) {
                    return false;
                }
            } else if (item.end >= from && !Goto(*S().nodes[item.slot], to - item.start, w)) {
                return false;
            }
        }
        return true;
    }
    // Runs in reverse so that of several items driving one value, the earliest has the last word,
    // just as it plays first going forward.
    for (size_t i = count; i-- > 0;) {
        const SequenceItem& item = seq.items[i];
        // Leaves out items that lie wholly before the new time or had not begun at the old one.
        if (item.end < to || item.start > from) {
            continue;
        }
        if (item.slot == NoTweenSlot) {
            if (callbacks && item.start < from && !Fire(item.callback, w)) {
                return false;
            }
        } else if (!Goto(*S().nodes[item.slot], to - item.start, w)) {
            return false;
        }
    }
    return true;
}

// Sequence time of a position within a loop: the sequence's ease bends the whole timeline.
double SequenceTime(const TweenNode& n, int64_t loop, double local) {
    if (n.duration <= 0.0) {
        return 0.0;
    }
    // The clamp is for curves that overshoot: in a 4 second sequence an eased progress of 1.1
    // gives 4.4, which is held at 4.
    double eased = static_cast<double>(Eased(n, Progress(n, loop, local))) * n.duration;
    return std::clamp(eased, 0.0, n.duration);
}

bool GotoSequence(TweenNode& n, double to, const Watch& w) {
    double full = n.fullDuration();
    to = std::clamp(to, 0.0, full);
    double from = n.position;
    if (to == from) {
        return true;
    }
    n.startupDone = true;
    int64_t target = n.loopAt(to);
    if (to > from) {
        int64_t loop = 0;
        // Before the first step the head lies ahead of time 0, so callbacks placed at 0 fire.
        double head = -1.0;
        if (from >= 0.0) {
            loop = n.loopAt(from);
            head = SequenceTime(n, loop, n.localAt(from, loop));
        }
        // Plays each passed loop to its end before entering the next. For a linear 2 second yoyo
        // going from 1.5 to 2.5, the timeline runs from 1.5 to 2, fires onStepComplete, then runs
        // back to 1.5.
        while (loop < target) {
            if (!Walk(n, head, n.backwardLoop(loop) ? 0.0 : n.duration, w, true) ||
                !Fire(n.onStepComplete, w)) {
                return false;
            }
            ++loop;
            if (n.loopType == LoopType::Yoyo) {
                // A yoyo turns round where it stands, so the children need no reset.
                head = n.backwardLoop(loop) ? n.duration : 0.0;
            } else {
                // Other loop types begin afresh: children return to their start values, and the
                // head at -1 lets callbacks at 0 fire again.
                RewindChildren(n);
                head = -1.0;
            }
        }
        if (!Walk(n, head, SequenceTime(n, target, n.localAt(to, target)), w, true)) {
            return false;
        }
    } else {
        // Update and CompleteNode only go forward, so this branch serves a sequence nested in
        // another one whose timeline runs back.
        int64_t loop = n.loopAt(from);
        double head = SequenceTime(n, loop, n.localAt(from, loop));
        while (loop > target) {
            if (!Walk(n, head, n.backwardLoop(loop) ? n.duration : 0.0, w, true)) {
                return false;
            }
            --loop;
            if (n.loopType == LoopType::Yoyo) {
                head = n.backwardLoop(loop) ? 0.0 : n.duration;
            } else {
                // Entering the previous loop at its end: everything stands at its end value.
                if (!Walk(n, -1.0, n.duration, w, false)) {
                    return false;
                }
                head = n.duration;
            }
        }
        if (!Walk(n, head, SequenceTime(n, target, n.localAt(to, target)), w, true)) {
            return false;
        }
    }
    // Set only after the whole walk; if a callback killed or restarted the root, the early returns
    // leave the position as that call set it.
    n.position = to;
    if (!Fire(n.onUpdate, w)) {
        return false;
    }
    // The loop above stops short of the target loop, so the end of the last one is reported here,
    // with onStepComplete before onComplete.
    if (to > from && to >= full) {
        return Fire(n.onStepComplete, w) && Fire(n.onComplete, w);
    }
    return true;
}

bool Goto(TweenNode& n, double to, const Watch& w) {
    if (n.loops < 0 && n.duration <= 0.0) {
        n.loops = 1; // a zero-length loop cannot repeat forever
    }
    return n.kind == TweenKind::Sequence ? GotoSequence(n, to, w) : GotoTweener(n, to, w);
}

void KillNode(TweenNode& n) {
    // Killing a tween again, for example from its own onKill, does nothing, so onKill fires once.
    if (!n.alive()) {
        return;
    }
    // Cleared before onKill runs, so handles are already dead inside it and a step under way sees
    // that it must stop. The rest of the record stays readable until Recycle.
    n.generation = 0;
    ++n.ops;
    S().pendingFree.push_back(n.slot);
    if (n.onKill) {
        n.onKill();
    }
    // Children die with their sequence, after its own onKill and each with theirs.
    for (const SequenceItem& item : n.items) {
        if (item.slot != NoTweenSlot) {
            KillNode(*S().nodes[item.slot]);
        }
    }
}

void CompleteNode(TweenNode& n) {
    // Ends any step of this tween still on the stack; the watch below is taken afterwards and so
    // starts from the raised count.
    ++n.ops;
    n.delayDone = true;
    Watch w = WatchOf(n);
    // Callers rule out endless loops first, as those have no end to jump to. A false result means
    // a callback has already killed or restarted the tween, so it is left alone.
    if (Goto(n, n.fullDuration(), w)) {
        KillNode(n);
    }
}

TweenNode& NewNode(TweenKind kind, Ref<const Object> target) {
    auto& s = S();
    uint32_t slot = 0;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.nodes.size());
        s.nodes.push_back(MakeNode());
        // Recycling pushes onto these lists during a frame; they never need to grow there.
        if (s.pendingFree.capacity() < s.nodes.capacity()) {
            s.pendingFree.reserve(s.nodes.capacity());
            s.freeSlots.reserve(s.nodes.capacity());
        }
    }
    TweenNode& n = *s.nodes[slot];
    n.slot = slot;
    n.kind = kind;
    // A new number for each use of a slot: a handle to slot 3 with generation 7 finds nothing once
    // the slot is reused with generation 8.
    n.generation = s.nextGeneration++;
    // Read before the move on the next line empties target.
    n.hasTarget = static_cast<bool>(target);
    n.target = std::move(target);
    s.roots.push_back(TweenId{slot, n.generation});
    return n;
}

} // namespace

void TweenManager::Update() {
    auto& s = S();
    Busy busy;
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    const size_t count = s.roots.size(); // tweens made during the walk start next frame
    // Walks by index because a callback that creates a tween appends to roots and may move its
    // storage.
    for (size_t i = 0; i < count; ++i) {
        // Null for tweens killed earlier in this walk and for those a sequence has adopted, which
        // are stepped by that sequence.
        TweenNode* n = FindRoot(s.roots[i]);
        if (n == nullptr) {
            continue;
        }
        if (TargetLost(*n)) {
            KillNode(*n);
            continue;
        }
        double dt = n->ignoreTimeScale ? unscaled : scaled;
        // Comes before the delay, so a paused tween does not use up its delay either.
        if (n->paused || dt <= 0.0) {
            continue;
        }
        if (!n->delayDone) {
            n->delayElapsed += dt;
            if (n->delayElapsed < n->delay) {
                continue;
            }
            // Time beyond the delay goes into the first step: with a delay of 0.5, 0.4 already
            // waited and a frame of 0.2, the tween advances by 0.1.
            dt = n->delayElapsed - n->delay;
            n->delayDone = true;
        }
        Watch w = WatchOf(*n);
        // A position of -1 counts as 0, so the first step covers the whole delta. If Goto returns
        // false, a callback has killed or restarted the tween and the end test is skipped.
        if (Goto(*n, std::max(n->position, 0.0) + dt, w) && n->position >= n->fullDuration()) {
            KillNode(*n);
        }
    }
    std::erase_if(s.roots, [](TweenId id) { return FindRoot(id) == nullptr; });
}

size_t TweenManager::ActiveCount() {
    // Counts instead of taking the size, since roots can hold dead and adopted entries until the
    // next Update.
    return static_cast<size_t>(std::count_if(S().roots.begin(), S().roots.end(),
                                             [](TweenId id) { return FindRoot(id) != nullptr; }));
}

void TweenManager::Reset() {
    auto& s = S();
    s.roots.clear();
    s.freeSlots.clear();
    s.pendingFree.clear();
    // Destroys the records without going through KillNode, so no onKill fires. For use outside any
    // walk or callback, which would still hold pointers to these records.
    s.nodes.clear();
    s.depth = 0;
    s.Warm();
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    auto& s = S();
    Busy busy;
    int killed = 0;
    const size_t count = s.roots.size(); // not the tweens its callbacks start
    for (size_t i = 0; i < count; ++i) {
        TweenNode* n = FindRoot(s.roots[i]);
        if (n == nullptr || !n->hasTarget || n->target.get() != target) {
            continue;
        }
        ++killed;
        // Endless tweens have no end to jump to, so they are killed where they stand.
        if (complete && n->loops >= 0) {
            CompleteNode(*n);
        } else {
            KillNode(*n);
        }
    }
    return killed;
}

TweenId TweenManager::CreateValue(Ref<const Object> target, int dims,
                                  std::function<TweenValue()> getter,
                                  std::function<void(const TweenValue&)> setter, TweenValue end,
                                  float duration) {
    // The getter is only stored here; Startup calls it at the first step. A negative duration
    // counts as 0.
    TweenNode& n = NewNode(TweenKind::Value, std::move(target));
    n.dims = dims;
    n.getter = std::move(getter);
    n.setter = std::move(setter);
    n.end = end;
    n.duration = std::max(0.0f, duration);
    return TweenId{n.slot, n.generation};
}

TweenId TweenManager::CreatePath(Ref<const Object> target, int dims,
                                 std::function<TweenValue()> getter,
                                 std::function<void(const TweenValue&)> setter,
                                 std::span<const TweenValue> points,
                                 std::span<const double> times) {
    TweenNode& n = NewNode(TweenKind::Path, std::move(target));
    n.dims = dims;
    n.getter = std::move(getter);
    n.setter = std::move(setter);
    // The last time is the length of one loop; an empty list gives 0.
    n.duration = times.empty() ? 0.0 : times.back();
    n.points.assign(points.begin(), points.end());
    n.times.assign(times.begin(), times.end());
    return TweenId{n.slot, n.generation};
}

TweenId TweenManager::CreateSequence() {
    TweenNode& n = NewNode(TweenKind::Sequence, nullptr);
    // Linear lets the timeline run at its own pace, leaving the shaping to the children.
    n.ease = Ease::Linear;
    return TweenId{n.slot, n.generation};
}

TweenNode* TweenManager::Find(TweenId id) {
    auto& s = S();
    // The slot check also covers handles from before a Reset, after which there may be fewer
    // records than their slot number.
    if (id.generation == 0 || id.slot >= s.nodes.size()) {
        return nullptr;
    }
    TweenNode* n = s.nodes[id.slot].get();
    return n->generation == id.generation ? n : nullptr;
}

TweenNode* TweenManager::FindRoot(TweenId id) {
    TweenNode* n = Find(id);
    return n != nullptr && n->parent == NoTweenSlot ? n : nullptr;
}

TweenNode& TweenManager::NodeAt(uint32_t slot) {
    // No check is made, so the slot must come from a live link such as parent or a sequence item.
    return *S().nodes[slot];
}

void TweenManager::Adopt(TweenNode& sequence, TweenNode& child) {
    // From here on FindRoot no longer returns the child, so Update passes it by and its own handle
    // can't change it.
    child.parent = sequence.slot;
    child.paused = false;
    // An endless child would give the sequence no finite length.
    if (child.loops < 0) {
        child.loops = 1;
    }
}

void TweenManager::Kill(TweenId id, bool complete) {
    TweenNode* n = FindRoot(id);
    if (n == nullptr) {
        return;
    }
    // Opened before the kill so that the record outlives its own callbacks.
    Busy busy;
    if (complete && n->loops >= 0) {
        CompleteNode(*n);
    } else {
        KillNode(*n);
    }
}

void TweenManager::Complete(TweenId id) {
    TweenNode* n = FindRoot(id);
    if (n == nullptr || n->loops < 0) {
        return;
    }
    Busy busy;
    CompleteNode(*n);
}

void TweenManager::Restart(TweenId id, bool paused) {
    TweenNode* n = FindRoot(id);
    if (n == nullptr) {
        return;
    }
    Busy busy;
    // Raised first, so a step that called this from a callback stops instead of carrying on from
    // the old position.
    ++n->ops;
    ResetToStart(*n);
    // The whole delay is waited again before the next first step.
    n->delayElapsed = 0.0;
    n->delayDone = false;
    n->paused = paused;
}

} // namespace engine
