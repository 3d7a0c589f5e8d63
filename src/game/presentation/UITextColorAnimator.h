// Blinks a text label to _animationColor and back.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/presentation/TimedTweenAnimator.h"

class UITextColorAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UITextColorAnimator);

public:
    // Takes the text on this object and its colour as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Ref<engine::Text> _text;
    engine::Color _sourceColor = engine::Color::white();
    engine::Color _animationColor{1.0f, 0.0f, 0.0f, 1.0f};
};
