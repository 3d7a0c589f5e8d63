// Slider value, visuals, dragging and registration.
#include "engine/ui/Slider.h"

#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace engine {

namespace {

// The parent the rect moves in, unless that is the slider itself (no room to move).
RectTransform* ContainerOf(const RectTransform* rect, const Component& slider) {
    if (rect == nullptr || rect == slider.transform()) {
        return nullptr;
    }
    // A parent at the root of the hierarchy still counts; only a rect without a parent gives null
    // here.
    return rect->parent() == nullptr ? nullptr : rect->parent()->gameObject()->rectTransform();
}

float& Axis(Vector2& v, bool horizontal) {
    return horizontal ? v.x : v.y;
}

} // namespace

void Slider::set_minValue(float v) {
    _minValue = v;
    Set(_value, true);
    // Set returns early when the value itself survives the new limit, yet its place in the range
    // has moved. Value 0.5 in 0..1 sits at 0.5; with the minimum at -1 it sits at 0.75, so the
    // visuals are refreshed regardless.
    UpdateVisuals();
}

void Slider::set_maxValue(float v) {
    _maxValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Avoids dividing by an empty range.
    if (Mathf::Approximately(_minValue, _maxValue)) {
        return 0.0f;
    }
    return Mathf::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::set_normalizedValue(float v) {
    set_value(Mathf::Lerp(_minValue, _maxValue, v));
}

void Slider::set_direction(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::set_fillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // Runs before the interactable check, so the pressed state is recorded even when the value may
    // not change.
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) {
        return;
    }
    _offset = {};
    RectTransform* handle = _handleRect.get();
    // ContainerOf also returns null for a null handle, which protects the dereference that
    // follows.
    if (ContainerOf(handle, *this) != nullptr &&
        EventSystem::RectangleContainsScreenPoint(*handle, eventData.pressPosition)) {
        // Remembered until the next press, and UpdateDrag subtracts it. Returning here keeps the
        // value still until the pointer moves.
        _offset = EventSystem::ScreenToLocalPoint(*handle, eventData.position);
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::Awake() {
    Selectable::Awake();
    // Assigned directly, so bringing a stored value into range raises no event.
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    // Also ends the recursion when a handler sets the same value again.
    if (next == _value) {
        return;
    }
    _value = next;
    // Value and visuals are up to date before handlers run.
    UpdateVisuals();
    if (notify) {
        _onValueChanged.Invoke(*this, _value);
    }
}

float Slider::ClampValue(float v) const {
    // Ordering the limits first lets minValue be larger than maxValue.
    float lo = std::fmin(_minValue, _maxValue);
    float hi = std::fmax(_minValue, _maxValue);
    float c = Mathf::Clamp(v, lo, hi);
    return _wholeNumbers ? std::nearbyint(c) : c;
}

bool Slider::OnMove(MoveDirection direction) {
    const bool along = horizontal()
                           ? direction == MoveDirection::Left || direction == MoveDirection::Right
                           : direction == MoveDirection::Up || direction == MoveDirection::Down;
    // An arrow across the slider is left unused, so navigation can take it.
    if (!along || !IsInteractable()) {
        return false;
    }
    const bool forward = direction == MoveDirection::Right || direction == MoveDirection::Up;
    const float step = _wholeNumbers ? 1.0f : (_maxValue - _minValue) * 0.1f;
    // On a RightToLeft slider, Left is not forward but the direction is reversed, so the step is
    // added. At a limit the value stays put, yet the arrow still counts as used.
    set_value(_value + ((forward != reversed()) ? step : -step));
    return true;
}

bool Slider::horizontal() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
}

bool Slider::reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    // Measured from the left or bottom, as anchors are. RightToLeft at 0.3 gives 0.7: the fill
    // spans 0.7..1 and the handle sits at 0.7.
    float n = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    if (RectTransform* fill = _fillRect.get(); ContainerOf(fill, *this) != nullptr) {
        Vector2 lo{0.0f, 0.0f};
        Vector2 hi{1.0f, 1.0f};
        if (reversed()) {
            Axis(lo, horizontal()) = n;
        } else {
            Axis(hi, horizontal()) = n;
        }
        fill->set_anchorMin(lo);
        fill->set_anchorMax(hi);
    }
    if (RectTransform* handle = _handleRect.get(); ContainerOf(handle, *this) != nullptr) {
        Vector2 lo{0.0f, 0.0f};
        Vector2 hi{1.0f, 1.0f};
        // Equal anchors along the slider pin the handle to a point; across it, the anchors span
        // the whole parent.
        Axis(lo, horizontal()) = n;
        Axis(hi, horizontal()) = n;
        handle->set_anchorMin(lo);
        handle->set_anchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ContainerOf(_handleRect.get(), *this);
    if (area == nullptr) {
        area = ContainerOf(_fillRect.get(), *this);
    }
    if (area == nullptr) {
        return;
    }
    Rect r = area->rect();
    Vector2 size{r.width, r.height};
    float length = Axis(size, horizontal());
    if (length <= 0.0f) {
        return;
    }
    // Subtracting the rect's corner turns a point relative to the pivot into a distance from the
    // left and bottom edges.
    Vector2 local = EventSystem::ScreenToLocalPoint(*area, eventData.position) - Vector2{r.x, r.y};
    Vector2 fromStart = local - _offset;
    // In an area 200 long, a pointer at 150 with a grab offset of 10 gives 140 / 200 = 0.7, which
    // a reversed slider turns into 0.3. Going through the setter then applies rounding and the
    // change event.
    float t = Mathf::Clamp01(Axis(fromStart, horizontal()) / length);
    set_normalizedValue(reversed() ? 1.0f - t : t);
}

template <> void ComponentRegistration<Slider>::Describe(TypeBuilder<Slider>& b) {
    // Fields are bound to the members, not the setters, so Awake and OnEnable do the clamping for
    // values filled in this way.
    Selectable::DescribeFields(b);
    b.Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("direction", &Slider::_direction)
        .Field("fillRect", &Slider::_fillRect)
        .Field("handleRect", &Slider::_handleRect)
        .Field("onValueChanged", &Slider::_onValueChanged);
}
DEEPSHOT_REGISTER(Slider);

} // namespace engine
