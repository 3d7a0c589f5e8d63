// Swings a UI rectangle to _animationRotation and back the shortest way (a rocking icon).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector3.h"
#include "game/presentation/TimedTweenAnimator.h"

class UIRectRotationAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UIRectRotationAnimator);

public:
    // Takes the rectangle and its world rotation as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Vector3 _sourceRotation; // Euler degrees
    engine::Vector3 _animationRotation{0.0f, 0.0f, 35.0f};
};
