// A scroll view: dragging inside the viewport moves the content rect with the finger, on the
// enabled axes. After release the content glides on (inertia) with its speed multiplied by
// decelerationRate every second, until it is below 1 unit a second. The movement type keeps
// the content over the viewport: Clamped stops at its edges, Elastic lets it be pulled past
// them (harder the further) and springs back in `elasticity` seconds, Unrestricted lets it go.
// Content smaller than the viewport counts as viewport-sized, sitting at its pivot.
// onValueChanged runs with normalizedPosition whenever the content or the viewport moved.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    DEEPSHOT_REFLECT(ScrollRect);

public:
    enum class MovementType : int32_t { Unrestricted, Elastic, Clamped };

    // May be null (nothing scrolls); usually a child of the viewport.
    RectTransform* content() const { return _content.get(); }
    void set_content(RectTransform* rect) { _content = rect; }
    // The visible window; null means this object's own rect.
    RectTransform* viewport() const { return _viewport.get(); }
    void set_viewport(RectTransform* rect) { _viewport = rect; }
    bool horizontal() const { return _horizontal; }
    void set_horizontal(bool v) { _horizontal = v; }
    bool vertical() const { return _vertical; }
    void set_vertical(bool v) { _vertical = v; }
    MovementType movementType() const { return _movementType; }
    void set_movementType(MovementType t) { _movementType = t; }
    // Seconds the content takes to spring back when pulled past an edge (Elastic).
    float elasticity() const { return _elasticity; }
    void set_elasticity(float seconds) { _elasticity = seconds; }
    bool inertia() const { return _inertia; }
    void set_inertia(bool v) { _inertia = v; }
    // Share of the speed kept after one second of gliding (0 stops at once, 1 never slows).
    float decelerationRate() const { return _decelerationRate; }
    void set_decelerationRate(float rate) { _decelerationRate = rate; }
    // Canvas units per second, in the content's parent space.
    Vector2 velocity() const { return _velocity; }
    void set_velocity(Vector2 v) { _velocity = v; }
    bool isDragging() const { return _dragging; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge, per axis.
    Vector2 normalizedPosition() const;
    void set_normalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void set_horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void set_verticalNormalizedPosition(float v) { SetNormalized(1, v); }
    UIEvent<Vector2>& onValueChanged() { return _onValueChanged; }
    // Stops the glide (and a spring-back) where the content is.
    void StopMovement() { _velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    // Glide, spring-back and the value event, after the frame's scripts moved things.
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    RectTransform* viewRect() const;
    // Viewport and content in viewport space (canvas units from its pivot).
    void UpdateBounds(Bounds& view, Bounds& content) const;
    // The move that brings the content, shifted by delta, back within the viewport's edges.
    Vector2 CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    bool LocalCursor(const PointerEventData& eventData, Vector2& out) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    UIEvent<Vector2> _onValueChanged;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartCursor;
    Vector2 _contentStartPosition;
    bool _hasPrevious = false;
    Vector2 _prevPosition;
    Bounds _prevView;
    Bounds _prevContent;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::ScrollRect::MovementType,
                    {engine::ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                    {engine::ScrollRect::MovementType::Elastic, "Elastic"},
                    {engine::ScrollRect::MovementType::Clamped, "Clamped"});
