// Walks the object's transform through a list of waypoints, each with its own delay, duration
// and easing; the walk starts at once and a stop puts it back on the first waypoint.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/presentation/TransformWorldPositionAnimatorData.h"
#include "game/presentation/TweenAnimator.h"

#include <vector>

class TransformWorldPositionAnimator : public TweenAnimator {
    DEEPSHOT_REFLECT(TransformWorldPositionAnimator);

public:
    // Takes the transform.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    // Every delay and duration of the walk.
    float CycleSeconds() const override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::TweenHandle MoveTo(const TransformWorldPositionAnimatorData& waypoint,
                               float seconds) const;

    engine::Ref<engine::Transform> _transform;
    std::vector<TransformWorldPositionAnimatorData> _transformWorldPositionAnimatorDataArray;
};
