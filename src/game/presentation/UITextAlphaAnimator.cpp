// The alpha blink of a text label.
#include "game/presentation/UITextAlphaAnimator.h"

#include "engine/tween/Tween.h"

// Blinks a label by its alpha. Awake finds the label and records its alpha, BuildCycle fades to
// the set alpha and back to the recorded one, and BuildSnap restores it with a zero-length tween.
void UITextAlphaAnimator::Awake() {
    _text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    // Without a Text on the object the recorded alpha stays at 1.
    if (const engine::Text* text = _text.get()) {
        _sourceAlpha = text->color().a;
    }
}

void UITextAlphaAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::Text* text = _text.get();
    sequence.Append(Shaped(engine::DOFade(text, _animationAlpha, _duration)))
        .Append(Shaped(engine::DOFade(text, _sourceAlpha, _duration)));
}

void UITextAlphaAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOFade(_text.get(), _sourceAlpha, 0.0f)));
}

template <>
void engine::ComponentRegistration<UITextAlphaAnimator>::Describe(
    TypeBuilder<UITextAlphaAnimator>& b) {
    b.Field("_animationAlpha", &UITextAlphaAnimator::_animationAlpha);
    UITextAlphaAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UITextAlphaAnimator);
