// Fades a text label to _animationAlpha and back, leaving its colour alone.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/presentation/TimedTweenAnimator.h"

class UITextAlphaAnimator : public TimedTweenAnimator {
    DEEPSHOT_REFLECT(UITextAlphaAnimator);

public:
    // Takes the label on this object and its alpha as the source.
    void Awake() override;

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::Ref<engine::Text> _text;
    float _sourceAlpha = 1.0f;
    float _animationAlpha = 0.5f;
};
