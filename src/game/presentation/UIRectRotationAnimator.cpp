// The rotation swing of a UI rectangle.
#include "game/presentation/UIRectRotationAnimator.h"

#include "engine/tween/Tween.h"

// Swings a rectangle to a set rotation and back. Awake records the starting angles, which serve
// both as the end of the return leg in BuildCycle and as the target of the zero-length tween in
// BuildSnap.
void UIRectRotationAnimator::Awake() {
    _rect = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
    _sourceRotation = transform()->eulerAngles();
}

void UIRectRotationAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::RectTransform* rect = _rect.get();
    // The legs run one after the other and each is given the full _duration.
    sequence.Append(Shaped(engine::DORotate(rect, _animationRotation, _duration)))
        .Append(Shaped(engine::DORotate(rect, _sourceRotation, _duration)));
}

void UIRectRotationAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DORotate(_rect.get(), _sourceRotation, 0.0f)));
}

template <>
void engine::ComponentRegistration<UIRectRotationAnimator>::Describe(
    TypeBuilder<UIRectRotationAnimator>& b) {
    b.Field("_animationRotation", &UIRectRotationAnimator::_animationRotation);
    UIRectRotationAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UIRectRotationAnimator);
