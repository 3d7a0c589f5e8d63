// Base of the interactive widgets: the interactable switch, the colour tint of the target
// graphic (normal, pressed while a pointer holds it, disabled when not interactable) and the
// hooks keyboard and gamepad navigation (UINavigation) calls on the focused widget.
// The tint multiplies the graphic's own colour; a colour set on the graphic by other code
// becomes the new base at the next change of state.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

#include <cstdint>

namespace engine {

template <class T> class TypeBuilder;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    DEEPSHOT_REFLECT(Selectable);

public:
    enum class MoveDirection : int32_t { Left, Right, Up, Down };

    bool interactable() const { return _interactable; }
    void set_interactable(bool value);
    // Interactable and active: what the widgets check before they react.
    bool IsInteractable() const { return _interactable && isActiveAndEnabled(); }
    // May be null; defaults to the Graphic on the same object at creation.
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void set_targetGraphic(Graphic* graphic);
    Color normalColor() const { return _normalColor; }
    void set_normalColor(Color c);
    Color pressedColor() const { return _pressedColor; }
    void set_pressedColor(Color c);
    Color disabledColor() const { return _disabledColor; }
    void set_disabledColor(Color c);
    // A pointer went down on this widget and has not been released.
    bool isPressed() const { return _pressed; }

    // Return, Space or a gamepad's A on the focused widget: what a click would do.
    virtual void OnSubmit() {}
    // An arrow on the focused widget; true when the widget used it (a slider's step), and
    // focus stays.
    virtual bool OnMove(MoveDirection /*direction*/) { return false; }
    // True while the widget takes the keys itself (a field being edited); navigation waits.
    virtual bool TakesKeys() const { return false; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Adds the fields shared by every widget to a registration.
    template <class T> static void DescribeFields(TypeBuilder<T>& b) {
        b.Field("interactable", &Selectable::_interactable)
            .Field("targetGraphic", &Selectable::_targetGraphic)
            .Field("normalColor", &Selectable::_normalColor)
            .Field("pressedColor", &Selectable::_pressedColor)
            .Field("disabledColor", &Selectable::_disabledColor);
    }

protected:
    Color CurrentTint() const;
    // Writes base colour x tint into the target graphic (only while active and enabled).
    void ApplyTint();
    // Gives the target graphic its base colour back, unless other code changed it since.
    void RestoreColor();

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::white();
    Color _pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color _disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    bool _pressed = false;
    bool _tintApplied = false;
    Color _baseColor;
    Color _appliedColor;
};

} // namespace engine
