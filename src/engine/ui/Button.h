// A clickable widget: onClick runs when a press is released over the same button, while the
// button is interactable. Scene files bind it with "onClick": ["Type.Operation", ...].
#pragma once

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    DEEPSHOT_REFLECT(Button);

public:
    UIEvent<>& onClick() { return _onClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit() override;

private:
    UIEvent<> _onClick;
};

} // namespace engine
