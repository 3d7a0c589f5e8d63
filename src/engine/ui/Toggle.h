// An on/off widget: a click flips isOn and runs onValueChanged with the new state; the
// graphic (a check mark) is shown only while on.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    DEEPSHOT_REFLECT(Toggle);

public:
    bool isOn() const { return _isOn; }
    // Runs onValueChanged when the state changes.
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    // May be null.
    Graphic* graphic() const { return _graphic.get(); }
    void set_graphic(Graphic* g);
    UIEvent<bool>& onValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit() override;
    void Awake() override;
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool _isOn = true;
    Ref<Graphic> _graphic;
    UIEvent<bool> _onValueChanged;
};

} // namespace engine
