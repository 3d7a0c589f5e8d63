// Tint bookkeeping of Selectable.
#include "engine/ui/Selectable.h"

namespace engine {

// Keeps a graphic's colour equal to its base colour times the tint of the current state. State
// changes end in ApplyTint, which remembers what it wrote, and RestoreColor uses that memory to
// undo it.
void Selectable::set_interactable(bool value) {
    _interactable = value;
    ApplyTint();
}

void Selectable::set_targetGraphic(Graphic* graphic) {
    // Must precede the swap: the stored base colour belongs to the old graphic.
    RestoreColor();
    _targetGraphic = graphic;
    ApplyTint();
}

void Selectable::set_normalColor(Color c) {
    _normalColor = c;
    ApplyTint();
}

void Selectable::set_pressedColor(Color c) {
    _pressedColor = c;
    ApplyTint();
}

void Selectable::set_disabledColor(Color c) {
    _disabledColor = c;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    _pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    _pressed = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    RestoreColor();
}

Color Selectable::CurrentTint() const {
    // Disabled wins over pressed.
    if (!_interactable) {
        return _disabledColor;
    }
    return _pressed ? _pressedColor : _normalColor;
}

void Selectable::ApplyTint() {
    Graphic* g = _targetGraphic.get();
    if (g == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // A colour other than the last one written came from elsewhere and becomes the base.
    // Multiplying from the base keeps repeated tints from darkening the graphic further.
    if (!_tintApplied || !(g->color() == _appliedColor)) {
        _baseColor = g->color();
    }
    _appliedColor = _baseColor * CurrentTint();
    g->set_color(_appliedColor);
    _tintApplied = true;
}

void Selectable::RestoreColor() {
    Graphic* g = _targetGraphic.get();
    if (g != nullptr && _tintApplied && g->color() == _appliedColor) {
        g->set_color(_baseColor);
    }
    // The next ApplyTint then reads its base afresh.
    _tintApplied = false;
}

} // namespace engine
