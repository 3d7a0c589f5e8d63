// Blinks an image to _animationColor and back.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/presentation/TimedTweenAnimator.h"

class UIImageColorAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UIImageColorAnimator);

public:
    // Takes the image on this object and its colour as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Ref<engine::Image> _image;
    engine::Color _sourceColor = engine::Color::white();
    engine::Color _animationColor{1.0f, 0.0f, 0.0f, 1.0f};
};
