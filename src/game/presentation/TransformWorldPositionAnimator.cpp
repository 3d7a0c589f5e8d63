// The waypoint walk of a world object.
#include "game/presentation/TransformWorldPositionAnimator.h"

#include "engine/tween/Tween.h"

// Turns the waypoint list into one sequence of waits and moves on the transform taken in Awake.
// The sequence and CycleSeconds read the same delays and durations, and the two have to agree
// because the next cycle starts on that time alone. A stop reuses the same move with no duration
// to reach the first waypoint.
void TransformWorldPositionAnimator::Awake() {
    _transform = engine::Ref<engine::Transform>(transform());
}

engine::TweenHandle
TransformWorldPositionAnimator::MoveTo(const TransformWorldPositionAnimatorData& waypoint,
                                       float seconds) const {
    const engine::Transform* point = waypoint.Position.get();
    if (point == nullptr) {
        // The empty handle is not active, which tells BuildCycle that there is nothing to append.
        return {};
    }
    // The waypoint's local position is taken as the world position to reach.
    return engine::DOMove(_transform.get(), point->localPosition(), seconds)
        .SetEase(waypoint.EaseType)
        .SetUpdate(_animateOnPause);
}

void TransformWorldPositionAnimator::BuildCycle(const engine::Sequence& sequence) {
    for (const TransformWorldPositionAnimatorData& waypoint :
         _transformWorldPositionAnimatorDataArray) {
        sequence.AppendInterval(waypoint.DelayUntilStart);
        if (engine::TweenHandle move = MoveTo(waypoint, waypoint.Duration); move.IsActive()) {
            sequence.Append(move);
        } else {
            // A waypoint without a target still takes its time, so the later steps stay in line
            // with CycleSeconds.
            sequence.AppendInterval(waypoint.Duration);
        }
    }
}

float TransformWorldPositionAnimator::CycleSeconds() const {
    float seconds = 0.0f;
    for (const TransformWorldPositionAnimatorData& waypoint :
         _transformWorldPositionAnimatorDataArray) {
        // Two waypoints with delays 0.5 and 0 and durations 1 and 2 make a cycle of 3.5 seconds.
        seconds += waypoint.DelayUntilStart + waypoint.Duration;
    }
    return seconds;
}

void TransformWorldPositionAnimator::BuildSnap(const engine::Sequence& sequence) {
    // An empty list has no front to read.
    if (!_transformWorldPositionAnimatorDataArray.empty()) {
        sequence.Append(MoveTo(_transformWorldPositionAnimatorDataArray.front(), 0.0f));
    }
}

template <>
void engine::ComponentRegistration<TransformWorldPositionAnimator>::Describe(
    TypeBuilder<TransformWorldPositionAnimator>& b) {
    b.Field("_transformWorldPositionAnimatorDataArray",
            &TransformWorldPositionAnimator::_transformWorldPositionAnimatorDataArray);
    TransformWorldPositionAnimator::DescribeLoop(b);
}
DEEPSHOT_REGISTER(TransformWorldPositionAnimator);
