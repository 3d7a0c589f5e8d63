// Pulses a UI rectangle's scale out to _animationScale and back (the main menu's mission badge,
// the mission board's tap-to-claim label).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/presentation/TimedTweenAnimator.h"

class UIRectScaleAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UIRectScaleAnimator);

public:
    // Takes the rectangle and its scale as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    // The peak of the pulse; z keeps the source value.
    engine::Vector2 _animationScale{1.04f, 1.04f};
};
