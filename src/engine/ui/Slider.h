// A value between minValue and maxValue set by pressing or dragging along the slider. The fill
// rect stretches from the start to the value and the handle rect sits at the value, both by
// their anchors inside their parents; a drag maps the pointer along the handle's parent (else
// the fill's parent) to a value.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    DEEPSHOT_REFLECT(Slider);

public:
    enum class Direction : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return _minValue; }
    void set_minValue(float v);
    float maxValue() const { return _maxValue; }
    void set_maxValue(float v);
    // Values are rounded to whole numbers (halves to even).
    bool wholeNumbers() const { return _wholeNumbers; }
    void set_wholeNumbers(bool v);
    float value() const { return _value; }
    // Clamped (and rounded); runs onValueChanged when the value changes.
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue, 1 at maxValue; 0 when the two are equal.
    float normalizedValue() const;
    void set_normalizedValue(float v);
    Direction direction() const { return _direction; }
    void set_direction(Direction d);
    // Both may be null.
    RectTransform* fillRect() const { return _fillRect.get(); }
    void set_fillRect(RectTransform* rect);
    RectTransform* handleRect() const { return _handleRect.get(); }
    void set_handleRect(RectTransform* rect);
    UIEvent<float>& onValueChanged() { return _onValueChanged; }

    // A press on the handle keeps the grab point under the finger; elsewhere it jumps there.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // The slider follows the first pixel of movement (no drag threshold).
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    // Arrows along the slider step it by one (whole numbers) or a tenth of its range; the
    // value grows towards the slider's end.
    bool OnMove(MoveDirection direction) override;

    void Awake() override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool horizontal() const;
    bool reversed() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    UIEvent<float> _onValueChanged;

    Vector2 _offset; // grab point inside the handle, canvas units
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::Slider::Direction,
                    {engine::Slider::Direction::LeftToRight, "LeftToRight"},
                    {engine::Slider::Direction::RightToLeft, "RightToLeft"},
                    {engine::Slider::Direction::BottomToTop, "BottomToTop"},
                    {engine::Slider::Direction::TopToBottom, "TopToBottom"});
