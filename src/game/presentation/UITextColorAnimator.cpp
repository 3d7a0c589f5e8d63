// The colour blink of a text label.
#include "game/presentation/UITextColorAnimator.h"

#include "engine/tween/Tween.h"

// Blinks a label between two colours. Awake finds the label and records its colour, BuildCycle
// tweens to the set colour and back, and BuildSnap restores the recorded colour with a zero-length
// tween.
void UITextColorAnimator::Awake() {
    _text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    // Without a Text on the object the recorded colour stays white.
    if (const engine::Text* target = _text.get()) {
        _sourceColor = target->color();
    }
}

void UITextColorAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::Text* target = _text.get();
    sequence.Append(Shaped(engine::DOColor(target, _animationColor, _duration)))
        .Append(Shaped(engine::DOColor(target, _sourceColor, _duration)));
}

void UITextColorAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOColor(_text.get(), _sourceColor, 0.0f)));
}

template <>
void engine::ComponentRegistration<UITextColorAnimator>::Describe(
    TypeBuilder<UITextColorAnimator>& b) {
    b.Field("_animationColor", &UITextColorAnimator::_animationColor);
    UITextColorAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UITextColorAnimator);
