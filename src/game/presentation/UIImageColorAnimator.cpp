// The colour blink of an image.
#include "game/presentation/UIImageColorAnimator.h"

#include "engine/tween/Tween.h"

// Fades the image between _animationColor and the colour stored in Awake, which is also where the
// snap returns, so a colour set later does not last through a cycle.
void UIImageColorAnimator::Awake() {
    _image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (const engine::Image* target = _image.get()) {
        _sourceColor = target->color();
    }
}

void UIImageColorAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::Image* target = _image.get();
    // By default the image reaches the animation colour at 0.4 seconds and is back at 0.8, then
    // rests until the cycle ends at 1.8.
    sequence.Append(Shaped(engine::DOColor(target, _animationColor, _duration)))
        .Append(Shaped(engine::DOColor(target, _sourceColor, _duration)));
}

void UIImageColorAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOColor(_image.get(), _sourceColor, 0.0f)));
}

template <>
void engine::ComponentRegistration<UIImageColorAnimator>::Describe(
    TypeBuilder<UIImageColorAnimator>& b) {
    b.Field("_animationColor", &UIImageColorAnimator::_animationColor);
    UIImageColorAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UIImageColorAnimator);
