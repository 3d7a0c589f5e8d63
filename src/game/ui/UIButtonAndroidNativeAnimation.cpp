// The ripple's placement under the finger and its grow-and-fade tweens.
#include "game/ui/UIButtonAndroidNativeAnimation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

void UIButtonAndroidNativeAnimation::Awake() {
    // The rectangle is set only when an image is assigned, so the later checks of the rectangle
    // also stand for the image, which is then used without a check of its own.
    if (engine::Image* circle = _circleImage.get()) {
        _circleRect = circle->rectTransform();
    }
    _button = gameObject()->GetComponent<engine::Button>();
}

void UIButtonAndroidNativeAnimation::Start() {
    engine::RectTransform* circle = _circleRect.get();
    if (circle == nullptr) {
        return;
    }
    circle->set_anchoredPosition({0, 0});
    circle->set_localScale({0, 0, 0});
    _circleImage->set_color(_pressedColor);
}

void UIButtonAndroidNativeAnimation::OnPointerDown(engine::PointerEventData& press) {
    engine::Button* button = _button.get();
    engine::RectTransform* circle = _circleRect.get();
    engine::RectTransform* rect = gameObject()->rectTransform();
    if (button == nullptr || !button->IsInteractable() || circle == nullptr || rect == nullptr) {
        return;
    }
    // Local point from the button's pivot, moved to its centre, where the circle is anchored.
    engine::Vector2 local = engine::EventSystem::ScreenToLocalPoint(*rect, press.position);
    // The rectangle is measured from the pivot. For a 200 by 80 button with its pivot in the lower
    // left corner, x and y are 0 and the centre is (100, 40); a press at local (150, 40) puts the
    // circle at (50, 0).
    engine::Rect r = rect->rect();
    engine::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // A second press takes over from the ripple still running.
    engine::DOKill(circle);
    // The scale tween runs on the rectangle and the fade on the image, so each target needs its
    // own kill.
    engine::DOKill(_circleImage.get());
    circle->set_anchoredPosition({local.x - centre.x, local.y - centre.y});
    circle->set_localScale({0, 0, 0});
    // The last fade left alpha at 0. Only alpha is restored; the pressed colour set in Start
    // stays.
    engine::Color c = _circleImage->color();
    c.a = 1.0f;
    _circleImage->set_color(c);
    // Both tweens share one duration, so the circle reaches full size just as it becomes fully
    // transparent.
    engine::DOScale(circle, engine::Vector3{1, 1, 1}, _animationDuration).SetUpdate(true);
    engine::DOFade(_circleImage.get(), 0.0f, _animationDuration).SetUpdate(true);
}

template <>
void engine::ComponentRegistration<UIButtonAndroidNativeAnimation>::Describe(
    TypeBuilder<UIButtonAndroidNativeAnimation>& b) {
    // The circle's rectangle and the button are left out because Awake derives them.
    b.Field("_pressedColor", &UIButtonAndroidNativeAnimation::_pressedColor)
        .Field("_circleImage", &UIButtonAndroidNativeAnimation::_circleImage)
        .Field("_animationDuration", &UIButtonAndroidNativeAnimation::_animationDuration);
}
DEEPSHOT_REGISTER(UIButtonAndroidNativeAnimation);
