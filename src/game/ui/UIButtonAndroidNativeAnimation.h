// A button's ripple: a circle that appears under the finger when the button is pressed, grows
// and fades out, on real time so it also plays over a paused game.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"

class UIButtonAndroidNativeAnimation : public engine::Component,
                                       public engine::IPointerDownHandler {
    DEEPSHOT_REFLECT(UIButtonAndroidNativeAnimation);

public:
    // Takes the circle's rectangle and the button on this object.
    void Awake() override;
    // Circle at the button's centre, invisible (scale 0), in the pressed colour.
    void Start() override;
    // Restarts the ripple at the press, unless the button is not interactable.
    void OnPointerDown(engine::PointerEventData& press) override;

    float AnimationDuration() const { return _animationDuration; }

private:
    engine::Color _pressedColor = engine::Color::white();
    engine::Ref<engine::Image> _circleImage;
    engine::Ref<engine::RectTransform> _circleRect;
    engine::Ref<engine::Button> _button;
    float _animationDuration = 0.5f;
};
