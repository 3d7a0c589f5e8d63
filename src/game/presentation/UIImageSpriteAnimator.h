// Flips an image between _animationSprite and its own sprite, each shown for one _duration
// (a blinking eye, a pressed-button hint).
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/presentation/TimedTweenAnimator.h"

class UIImageSpriteAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UIImageSpriteAnimator);

public:
    // Takes the image on this object, its colour and its sprite as the source.
    void Awake() override;

    // The image shows the animation sprite, or its source sprite.
    void AnimationSprite();
    void SourceSprite();

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    // The stop's colour tween, so the source sprite comes back just after.
    static constexpr float SnapSeconds = 0.01f;

    engine::Ref<engine::Image> _image;
    engine::Color _sourceColor = engine::Color::white();
    engine::Sprite _sourceSprite;
    engine::Sprite _animationSprite;
};
