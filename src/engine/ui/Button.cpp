// Button click and registration.
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Pointer clicks and submits both invoke onClick, passing the button itself, and both do nothing
// while the button is not interactable.
void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!IsInteractable()) {
        return;
    }
    _onClick.Invoke(*this);
}

void Button::OnSubmit() {
    if (IsInteractable()) {
        _onClick.Invoke(*this);
    }
}

template <> void ComponentRegistration<Button>::Describe(TypeBuilder<Button>& b) {
    Selectable::DescribeFields(b);
    b.Field("onClick", &Button::_onClick);
}
DEEPSHOT_REGISTER(Button);

} // namespace engine
