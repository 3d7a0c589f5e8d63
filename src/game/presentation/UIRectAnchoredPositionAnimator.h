// Walks a UI rectangle through a list of waypoint rectangles, each with its own delay, duration
// and easing, and may restyle an image as a step begins (a finger that taps, then drags); the
// walk starts at once and a stop puts it back on the first waypoint.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/presentation/TweenAnimator.h"
#include "game/presentation/UIRectAnchoredPositionAnimatorData.h"

#include <vector>

class UIRectAnchoredPositionAnimator : public TweenAnimator {
    DEEPSHOT_REFLECT(UIRectAnchoredPositionAnimator);

public:
    // Takes the rectangle and the image on this object.
    void Awake() override;

    // image (may be null) shows sprite in color.
    static void AnimationOnComplete(engine::Image* image, const engine::Sprite& sprite,
                                    engine::Color color);

protected:
    void BuildCycle(const engine::Sequence& sequence) override;
    // Every delay and duration of the walk.
    float CycleSeconds() const override;
    void BuildSnap(const engine::Sequence& sequence) override;

private:
    engine::TweenHandle MoveTo(const UIRectAnchoredPositionAnimatorData& waypoint,
                               float seconds) const;
    void ChangeImage(size_t waypoint);

    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Image> _image;
    std::vector<UIRectAnchoredPositionAnimatorData> _uiRectAnchoredPositionAnimatorDataArray;
};
