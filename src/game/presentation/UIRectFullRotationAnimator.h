// Turns a UI rectangle once round one axis every cycle, forwards (clockwise on screen) or
// backwards (a spinner, a sunburst).
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector3.h"
#include "game/presentation/TimedTweenAnimator.h"

#include <cstdint>

class UIRectFullRotationAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UIRectFullRotationAnimator);

public:
    enum class RotateDirectionType : int32_t { Forwards = 0, Backwards = 1 };
    enum class RotateAxisType : int32_t { X = 0, Y = 1, Z = 2 };

    // A steady turn: linear, 4 s a turn, no rest.
    UIRectFullRotationAnimator();

    // Takes the rectangle and its world rotation as the source.
    void Awake() override;

protected:
    // Fixes the end angles of the turn.
    void BeforeFirstCycle() override;
    void BuildCycle(const engine::Sequence& sequence) override;
    float CycleSeconds() const override { return _duration + _nextAnimationDelay; }
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Vector3 _sourceRotation; // Euler degrees
    engine::Vector3 _animationRotation;
    RotateDirectionType _rotateDirectionType = RotateDirectionType::Forwards;
    RotateAxisType _rotateAxisType = RotateAxisType::Z;
};

DEEPSHOT_ENUM_NAMES(UIRectFullRotationAnimator::RotateDirectionType,
                    {UIRectFullRotationAnimator::RotateDirectionType::Forwards, "Forwards"},
                    {UIRectFullRotationAnimator::RotateDirectionType::Backwards, "Backwards"});
DEEPSHOT_ENUM_NAMES(UIRectFullRotationAnimator::RotateAxisType,
                    {UIRectFullRotationAnimator::RotateAxisType::X, "X"},
                    {UIRectFullRotationAnimator::RotateAxisType::Y, "Y"},
                    {UIRectFullRotationAnimator::RotateAxisType::Z, "Z"});
