// The full turn of a UI rectangle.
#include "game/presentation/UIRectFullRotationAnimator.h"

#include "engine/tween/Tween.h"

#include <cmath>

namespace {

// Turns a rectangle through one full revolution per cycle. Awake records the rectangle and its
// starting Euler angles, BeforeFirstCycle turns the direction and axis choices into end angles,
// and BuildCycle appends the tween towards them, so the end angles must be set before a cycle is
// built. BuildSnap appends a zero-length tween back to the recorded angles.
float WithinOneTurn(float degrees) {
    // fmod keeps the sign of its dividend: 450 gives 90, while -90 stays -90 and needs the added
    // 360 to become 270.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

} // namespace

UIRectFullRotationAnimator::UIRectFullRotationAnimator() {
    _ease = engine::Ease::Linear;
    _duration = 4.0f;
    _nextAnimationDelay = 0.0f;
}

void UIRectFullRotationAnimator::Awake() {
    _rect = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
    _sourceRotation = transform()->eulerAngles();
}

void UIRectFullRotationAnimator::BeforeFirstCycle() {
    const float turn = _rotateDirectionType == RotateDirectionType::Forwards ? -360.0f : 360.0f;
    // Cleared first so that the two axes not chosen below end at zero.
    _animationRotation = {};
    switch (_rotateAxisType) {
    case RotateAxisType::X:
        _animationRotation.x = turn;
        break;
    case RotateAxisType::Y:
        _animationRotation.y = turn;
        break;
    case RotateAxisType::Z:
        _animationRotation.z = turn;
        break;
    }
}

void UIRectFullRotationAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::RectTransform* rect = _rect.get();
    if (rect == nullptr) {
        return;
    }
    // Angles are kept unwrapped here, so the last turn's end (-360) would leave nothing to turn:
    // each cycle starts from the same pose read within one turn, as a rotation reads back.
    const engine::Vector3 e = rect->eulerAngles();
    rect->set_eulerAngles({WithinOneTurn(e.x), WithinOneTurn(e.y), WithinOneTurn(e.z)});
    // Without FastBeyond360 the tween would take the shortest way, and from 0 to -360 that is no
    // movement at all.
    sequence.Append(Shaped(
        engine::DORotate(rect, _animationRotation, _duration, engine::RotateMode::FastBeyond360)));
}

void UIRectFullRotationAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DORotate(_rect.get(), _sourceRotation, 0.0f)));
}

template <>
void engine::ComponentRegistration<UIRectFullRotationAnimator>::Describe(
    TypeBuilder<UIRectFullRotationAnimator>& b) {
    b.Field("_rotateDirectionType", &UIRectFullRotationAnimator::_rotateDirectionType)
        .Field("_rotateAxisType", &UIRectFullRotationAnimator::_rotateAxisType);
    UIRectFullRotationAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UIRectFullRotationAnimator);
