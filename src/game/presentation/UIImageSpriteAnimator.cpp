// The sprite flip of an image, timed by colour tweens that leave the colour as it is.
#include "game/presentation/UIImageSpriteAnimator.h"

#include "engine/render/SpriteField.h"
#include "engine/tween/Tween.h"

// Swaps two sprites on the image found in Awake, using tweens to the image's own colour as timers
// and callbacks for the swaps. The callbacks hold a plain pointer to this component, which works
// because the base class kills the sequence in OnDestroy. The source sprite and colour are read
// once, so later changes to them are not picked up.
void UIImageSpriteAnimator::Awake() {
    _image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (const engine::Image* image = _image.get()) {
        _sourceColor = image->color();
        _sourceSprite = image->sprite();
    }
}

void UIImageSpriteAnimator::AnimationSprite() {
    if (engine::Image* image = _image.get()) {
        image->set_sprite(_animationSprite);
    }
}

void UIImageSpriteAnimator::SourceSprite() {
    if (engine::Image* image = _image.get()) {
        image->set_sprite(_sourceSprite);
    }
}

void UIImageSpriteAnimator::BuildCycle(const engine::Sequence& sequence) {
    engine::Image* image = _image.get();
    // The source sprite stays for the first _duration. By default the animation sprite appears at
    // 0.4 seconds, the source returns at 0.8 and rests until 1.8.
    sequence.Append(Shaped(engine::DOColor(image, _sourceColor, _duration)))
        .AppendCallback([this] { AnimationSprite(); })
        .Append(Shaped(engine::DOColor(image, _sourceColor, _duration)))
        .AppendCallback([this] { SourceSprite(); });
}

void UIImageSpriteAnimator::BuildSnap(const engine::Sequence& sequence) {
    sequence.Append(Shaped(engine::DOColor(_image.get(), _sourceColor, SnapSeconds)))
        .AppendCallback([this] { SourceSprite(); });
}

template <>
void engine::ComponentRegistration<UIImageSpriteAnimator>::Describe(
    TypeBuilder<UIImageSpriteAnimator>& b) {
    b.Field("_animationSprite", &UIImageSpriteAnimator::_animationSprite)
        .EntryPoint("AnimationSprite", &UIImageSpriteAnimator::AnimationSprite)
        .EntryPoint("SourceSprite", &UIImageSpriteAnimator::SourceSprite);
    UIImageSpriteAnimator::DescribeTiming(b);
}
DEEPSHOT_REGISTER(UIImageSpriteAnimator);
