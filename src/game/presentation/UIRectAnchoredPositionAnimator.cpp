// The waypoint walk of a UI rectangle and the image changes along it.
#include "game/presentation/UIRectAnchoredPositionAnimator.h"

#include "engine/tween/Tween.h"

// Builds each waypoint into the sequence as a wait, an optional image change and a move of the
// rectangle taken in Awake. Image changes run as callbacks that look their waypoint up by index
// when they fire. CycleSeconds adds up the same waits and moves, and has to match them because it
// alone decides when the next cycle replaces this one.
void UIRectAnchoredPositionAnimator::Awake() {
    _rect = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
    _image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void UIRectAnchoredPositionAnimator::AnimationOnComplete(engine::Image* image,
                                                         const engine::Sprite& sprite,
                                                         engine::Color color) {
    if (image != nullptr) {
        image->set_sprite(sprite);
        image->set_color(color);
    }
}

void UIRectAnchoredPositionAnimator::ChangeImage(size_t waypoint) {
    // The index was stored when the cycle was built, so it is checked against the list as it is
    // now.
    if (waypoint >= _uiRectAnchoredPositionAnimatorDataArray.size()) {
        return;
    }
    const UIRectAnchoredPositionAnimatorData& data =
        _uiRectAnchoredPositionAnimatorDataArray[waypoint];
    // A waypoint's own image wins, and the one on this object is the fallback. Neither may exist,
    // which AnimationOnComplete accepts.
    engine::Image* image = data.Image ? data.Image.get() : _image.get();
    AnimationOnComplete(image, data.SpriteOnStart, data.ColorOnStart);
}

engine::TweenHandle
UIRectAnchoredPositionAnimator::MoveTo(const UIRectAnchoredPositionAnimatorData& waypoint,
                                       float seconds) const {
    const engine::RectTransform* point = waypoint.Position.get();
    if (point == nullptr) {
        // The inactive handle makes BuildCycle put a plain wait in place of the move.
        return {};
    }
    return engine::DOAnchorPos(_rect.get(), point->anchoredPosition(), seconds)
        .SetEase(waypoint.EaseType)
        .SetUpdate(_animateOnPause);
}

void UIRectAnchoredPositionAnimator::BuildCycle(const engine::Sequence& sequence) {
    for (size_t i = 0; i < _uiRectAnchoredPositionAnimatorDataArray.size(); ++i) {
        const UIRectAnchoredPositionAnimatorData& waypoint =
            _uiRectAnchoredPositionAnimatorDataArray[i];
        sequence.AppendInterval(waypoint.DelayUntilStart);
        if (waypoint.ChangeImageOnStart) {
            // Placed after the delay, so the new look appears just as the move begins. The index
            // is captured by value because i changes as the loop goes on.
            sequence.AppendCallback([this, i] { ChangeImage(i); });
        }
        if (engine::TweenHandle move = MoveTo(waypoint, waypoint.Duration); move.IsActive()) {
            sequence.Append(move);
        } else {
            // Keeps the step's length without a target, so later steps and image changes are not
            // early.
            sequence.AppendInterval(waypoint.Duration);
        }
    }
}

float UIRectAnchoredPositionAnimator::CycleSeconds() const {
    float seconds = 0.0f;
    for (const UIRectAnchoredPositionAnimatorData& waypoint :
         _uiRectAnchoredPositionAnimatorDataArray) {
        // Image changes take no time and are not counted: a delay of 0.5 and a duration of 1 give
        // 1.5 seconds, with or without one.
        seconds += waypoint.DelayUntilStart + waypoint.Duration;
    }
    return seconds;
}

void UIRectAnchoredPositionAnimator::BuildSnap(const engine::Sequence& sequence) {
    if (!_uiRectAnchoredPositionAnimatorDataArray.empty()) {
        // Only the position goes back; the image keeps the sprite and colour of its last change.
        sequence.Append(MoveTo(_uiRectAnchoredPositionAnimatorDataArray.front(), 0.0f));
    }
}

template <>
void engine::ComponentRegistration<UIRectAnchoredPositionAnimator>::Describe(
    TypeBuilder<UIRectAnchoredPositionAnimator>& b) {
    b.Field("_uiRectAnchoredPositionAnimatorDataArray",
            &UIRectAnchoredPositionAnimator::_uiRectAnchoredPositionAnimatorDataArray);
    UIRectAnchoredPositionAnimator::DescribeLoop(b);
}
DEEPSHOT_REGISTER(UIRectAnchoredPositionAnimator);
