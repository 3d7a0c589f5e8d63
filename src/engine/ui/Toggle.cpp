// Toggle state, its graphic and registration.
#include "engine/ui/Toggle.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Keeps an on/off state and mirrors it in the graphic's enabled flag. Clicks and submits reach
// Set, which does nothing for an unchanged value; Awake, OnEnable and set_graphic only bring the
// graphic in line, without an event.
void Toggle::set_graphic(Graphic* g) {
    _graphic = g;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!IsInteractable()) {
        return;
    }
    set_isOn(!_isOn);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) {
        set_isOn(!_isOn);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) {
        return;
    }
    // State and graphic change before the event, so a listener already reads the new value.
    _isOn = value;
    ShowGraphic();
    if (notify) {
        _onValueChanged.Invoke(*this, _isOn);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.get()) {
        g->set_enabled(_isOn);
    }
}

template <> void ComponentRegistration<Toggle>::Describe(TypeBuilder<Toggle>& b) {
    Selectable::DescribeFields(b);
    b.Field("isOn", &Toggle::_isOn)
        .Field("graphic", &Toggle::_graphic)
        .Field("onValueChanged", &Toggle::_onValueChanged);
}
DEEPSHOT_REGISTER(Toggle);

} // namespace engine
