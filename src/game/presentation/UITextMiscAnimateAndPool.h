// The floating text label of the Text pool: rises, grows and fades for a moment, then hands
// itself back to the pool. Put it beside a Text on an object with a RectTransform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"

#include <cstdint>

class UITextMiscAnimateAndPool : public engine::Component {
    DEEPSHOT_REFLECT(UITextMiscAnimateAndPool);

public:
    enum class AnimationType : int32_t { PositionToUp, PositionToRandomUp };

    UITextMiscAnimateAndPool() = default;
    // A copy takes only the tuning; its label and its animation are its own.
    UITextMiscAnimateAndPool(const UITextMiscAnimateAndPool& other);

    void Awake() override;

    // Starts the rise and the return to the Text pool; the object must be active. A running
    // animation of this label is stopped first, its tweens included.
    void StartAnimationAndPool(AnimationType animationType);
    // Stops the task only: the tweens already started play on.
    void StopAnimation();

    static constexpr float RiseDistance = 30.0f;        // canvas units
    static constexpr float RandomRiseHalfWidth = 30.0f; // canvas units, either side of 0
    static constexpr float GrownScale = 1.1f;
    static constexpr float UpSeconds = 1.0f;
    static constexpr float RandomUpSeconds = 0.5f;

private:
    engine::Task AnimateAndPool();
    void FetchParts();

    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Text> _text;
    AnimationType _animation = AnimationType::PositionToUp;
    engine::TaskHandle _task;
    engine::TweenHandle _moveTween;
    engine::TweenHandle _scaleTween;
    engine::TweenHandle _fadeTween;
};

DEEPSHOT_ENUM_NAMES(UITextMiscAnimateAndPool::AnimationType,
                    {UITextMiscAnimateAndPool::AnimationType::PositionToUp, "PositionToUp"},
                    {UITextMiscAnimateAndPool::AnimationType::PositionToRandomUp,
                     "PositionToRandomUp"});
