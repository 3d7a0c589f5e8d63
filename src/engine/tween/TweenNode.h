// The record behind a TweenId: timing, easing, the animated value and, for a sequence, its
// timeline. Engine-internal: game code goes through TweenHandle, Sequence and Tween.h.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace engine {

inline constexpr uint32_t NoTweenSlot = std::numeric_limits<uint32_t>::max();

enum class TweenKind : uint8_t {
    Value,    // start to end
    Path,     // through offsets from the start (punch, shake)
    Sequence, // a timeline of items
};

// One entry of a sequence: a nested tween (slot) or a callback, placed in sequence seconds.
struct SequenceItem {
    double start = 0.0;
    double end = 0.0;
    uint32_t slot = NoTweenSlot;
    std::function<void()> callback;
};

struct TweenNode {
    uint32_t slot = NoTweenSlot;
    uint64_t generation = 0; // 0 once dead
    uint32_t ops = 0;        // bumped by every control (kill, complete, restart...) to stop walks
    TweenKind kind = TweenKind::Value;
    uint32_t parent = NoTweenSlot; // owning sequence, or none for a running root

    bool hasTarget = false;
    Ref<const Object> target;

    double duration = 0.0; // one loop, seconds
    float delay = 0.0f;
    int loops = 1; // -1 forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool paused = false;
    double delayElapsed = 0.0;
    bool delayDone = false;
    double position = -1.0; // seconds into the loops; -1 before the first step

    Ease ease = Ease::OutQuad;
    float overshoot = DefaultBackOvershoot;
    float amplitude = 1.0f;
    float period = 0.0f;

    int dims = 0;
    TweenValue start, end, change;
    bool relative = false;
    bool startFixed = false; // From() chose the start value
    bool shortestRotation = false;
    bool startupDone = false;
    std::function<TweenValue()> getter;
    std::function<void(const TweenValue&)> setter;
    std::vector<TweenValue> points; // Path: offsets, first and last zero
    std::vector<double> times;      // Path: cumulative seconds of each point
    TweenValue written;             // Path, relative: the value set at the last step
    bool hasWritten = false;

    std::vector<SequenceItem> items; // Sequence: sorted by start
    double lastInsert = 0.0;         // Sequence: where Join places a tween

    std::function<void()> onUpdate, onStepComplete, onComplete, onKill;

    bool alive() const { return generation != 0; }
    bool started() const { return position >= 0.0 || delayElapsed > 0.0; }

    // Time math over positions p in [0, fullDuration()].
    double fullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    // Loop that p falls in; the end of the last loop belongs to the last loop.
    int64_t loopAt(double p) const {
        if (p >= fullDuration()) {
            return loops - 1;
        }
        auto loop = duration > 0.0 ? static_cast<int64_t>(std::floor(p / duration)) : 0;
        return loops < 0 ? loop : std::min<int64_t>(loop, loops - 1);
    }
    double localAt(double p, int64_t loop) const {
        return p >= fullDuration()
                   ? duration
                   : std::clamp(p - static_cast<double>(loop) * duration, 0.0, duration);
    }
    int64_t completedLoopsAt(double p) const {
        if (p < 0.0) {
            return 0;
        }
        if (p >= fullDuration()) {
            return loops;
        }
        return duration > 0.0 ? static_cast<int64_t>(std::floor(p / duration)) : 0;
    }
    // Every other yoyo loop plays backwards.
    bool backwardLoop(int64_t loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
};

} // namespace engine
