// Grows (or shrinks) a UI rectangle's size to _animationSizeDelta and back.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"
#include "game/presentation/TimedTweenAnimator.h"

class UIRectSizeDeltaAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UIRectSizeDeltaAnimator);

public:
    // Takes the rectangle and its size delta as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Vector2 _sourceSizeDelta; // canvas units
    engine::Vector2 _animationSizeDelta;
};
