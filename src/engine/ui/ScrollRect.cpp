// ScrollRect dragging, gliding, edges and registration.
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Keeps a content rect positioned under a viewport, from pointer drags, leftover speed and edge
// rules. UpdateBounds measures both rects in viewport space and CalculateOffset turns those boxes
// into the correction back to an edge; dragging, gliding and clamping share the pair. The drag
// handlers place the content directly, while LateUpdate derives the speed during a drag, plays it
// out afterwards and reports changes. Enabling resets the change tracking, and disabling drops the
// drag and the speed.
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content pulled `overStretching` past an edge shows: less and less the further.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The result approaches viewSize but never reaches it. With a view of 100, a pull of 100 gives
    // 1 - 1 / 1.55 = 0.355, so about 35 units show.
    float s = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
    return s * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward target that arrives in about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (output > target)) {
        // Landing exactly on the target also brings the velocity to zero, so the caller's next
        // step starts at rest.
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = _viewport.get()) {
        return v;
    }
    return gameObject()->rectTransform();
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
    view = {};
    content = {};
    const RectTransform* v = viewRect();
    if (v == nullptr) {
        return;
    }
    Rect vr = v->rect();
    view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    const RectTransform* c = _content.get();
    if (c == nullptr) {
        // Without content both boxes match, so offsets and hidden size come out as zero.
        content = view;
        return;
    }
    Rect cr = c->rect();
    const float xs[2] = {cr.x, cr.x + cr.width};
    const float ys[2] = {cr.y, cr.y + cr.height};
    float inf = std::numeric_limits<float>::infinity();
    // Inverted infinite box: the first corner replaces both ends.
    content = {{inf, inf}, {-inf, -inf}};
    for (float x : xs) {
        for (float y : ys) {
            // All four corners are converted because the content may be scaled or rotated relative
            // to the viewport; the result is the axis-aligned box around them.
            Vector3 p = v->InverseTransformPoint(c->TransformPoint({x, y, 0.0f}));
            content.min = {std::min(content.min.x, p.x), std::min(content.min.y, p.y)};
            content.max = {std::max(content.max.x, p.x), std::max(content.max.y, p.y)};
        }
    }
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        Vector2 size = content.size();
        Vector2 viewSize = view.size();
        float excess = Axis(viewSize, axis) - Axis(size, axis);
        if (excess > 0.0f) {
            // The pivot decides which side the padding goes to. View 0..100 and content 0..60 with
            // pivot 0: excess 40, centre 30 + 20 = 50, box 0..100. With pivot 1 the centre is 10
            // and the box -40..60, so the right edge stays put.
            float centre = (Axis(content.min, axis) + Axis(content.max, axis)) * 0.5f -
                           excess * (Axis(pivot, axis) - 0.5f);
            Axis(content.min, axis) = centre - Axis(viewSize, axis) * 0.5f;
            Axis(content.max, axis) = centre + Axis(viewSize, axis) * 0.5f;
        }
    }
}

Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content,
                                    Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    const bool enabled[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        Vector2 cmin = content.min + delta;
        Vector2 cmax = content.max + delta;
        Vector2 vmin = view.min;
        Vector2 vmax = view.max;
        float minOffset = Axis(vmin, axis) - Axis(cmin, axis);
        float maxOffset = Axis(vmax, axis) - Axis(cmax, axis);
        // A gap at the min edge gives a negative move, one at the max edge a positive move. View
        // 0..100 and content -50..150 shifted by 70 starts at 20, so the offset is -20. Since
        // UpdateBounds makes content at least view-sized, only one edge can have a gap; the 0.001
        // margin ignores rounding noise.
        if (minOffset < -0.001f) {
            Axis(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            Axis(offset, axis) = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = _content.get();
    if (c == nullptr) {
        return;
    }
    Vector2 current = c->anchoredPosition();
    // A disabled axis keeps its current coordinate, whatever the drag or glide worked out for it.
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (!(position == current)) {
        c->set_anchoredPosition(position);
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& eventData, Vector2& out) const {
    const RectTransform* v = viewRect();
    if (v == nullptr) {
        return false;
    }
    // Measured in the viewport rather than the content, so moving the content does not disturb
    // later readings.
    out = EventSystem::ScreenToLocalPoint(*v, eventData.position);
    return true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds view, content;
    UpdateBounds(view, content);
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        Vector2 cs = content.size();
        Vector2 vs = view.size();
        Vector2 vmin = view.min;
        Vector2 cmin = content.min;
        float hidden = Axis(cs, axis) - Axis(vs, axis);
        if (hidden <= 0.0f) {
            // Nothing is hidden, so there is no range to divide by; the answer snaps to one end.
            Axis(result, axis) = Axis(vmin, axis) > Axis(cmin, axis) ? 1.0f : 0.0f;
        } else {
            // View 0..100 over content -50..150 hides 100 and gives 50 / 100 = 0.5. Content pulled
            // past an edge gives values below 0 or above 1.
            Axis(result, axis) = (Axis(vmin, axis) - Axis(cmin, axis)) / hidden;
        }
    }
    return result;
}

void ScrollRect::set_normalizedPosition(Vector2 position) {
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = _content.get();
    if (c == nullptr) {
        return;
    }
    Bounds view, content;
    UpdateBounds(view, content);
    Vector2 cs = content.size();
    Vector2 vs = view.size();
    Vector2 vmin = view.min;
    Vector2 cmin = content.min;
    float hidden = Axis(cs, axis) - Axis(vs, axis);
    // Inverse of normalizedPosition. With view 0..100, content -50..150 and value 0.25, the
    // content's min must be at -25, so it moves by +25. The value is not clamped here.
    float wantedMin = Axis(vmin, axis) - value * hidden;
    Vector2 anchored = c->anchoredPosition();
    Axis(anchored, axis) += wantedMin - Axis(cmin, axis);
    // Written directly, so this also works on an axis that is disabled for dragging. LateUpdate
    // notices the move and raises the event.
    c->set_anchoredPosition(anchored);
    Axis(_velocity, axis) = 0.0f;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    // Catches gliding content before a drag begins.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = _content.get();
    if (c == nullptr || !LocalCursor(eventData, _pointerStartCursor)) {
        return;
    }
    // OnDrag works from this start pair rather than from frame-to-frame steps, so edge corrections
    // do not add up and the content stays tied to the grab point.
    _contentStartPosition = c->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = _content.get();
    Vector2 cursor;
    if (!_dragging || c == nullptr || !LocalCursor(eventData, cursor)) {
        return;
    }
    Bounds view, content;
    UpdateBounds(view, content);
    Vector2 position = _contentStartPosition + (cursor - _pointerStartCursor);
    // The bounds describe the content where it is now, so the shift passed in is the distance from
    // there to the wanted position.
    Vector2 offset = CalculateOffset(view, content, position - c->anchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        Vector2 vs = view.size();
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(offset, axis) != 0.0f) {
                // The offset has already put the content on the edge; this lets part of the pull
                // show again. A pull of 100 past the min edge in a view of 100 has offset -100,
                // and subtracting the negative rubber value leaves it about 35 past the edge.
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(vs, axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    _dragging = false;
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate record a fresh baseline without raising the event.
    _hasPrevious = false;
}

void ScrollRect::OnDisable() {
    // Later OnDrag calls are ignored until a new OnBeginDrag.
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.get();
    if (c == nullptr) {
        return;
    }
    float dt = Time::unscaledDeltaTime();
    Bounds view, content;
    UpdateBounds(view, content);
    Vector2 offset = CalculateOffset(view, content, {});
    if (!_dragging && dt > 0.0f && (!(offset == Vector2{}) || !(_velocity == Vector2{}))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // References into _velocity and position, so the branches below update both in place.
            float& v = Axis(_velocity, axis);
            float& p = Axis(position, axis);
            if (_movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                float smoothTime = _inertia ? _elasticity * 3.0f : _elasticity;
                // The current position plus the offset is the edge itself. The spring takes over
                // the glide's speed, and inertia triples its time, 0.1 becoming 0.3, so content
                // can run past the edge before returning.
                p = SmoothDamp(p, p + Axis(offset, axis), v, smoothTime, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
            } else if (_inertia) {
                // The power of dt makes the slowdown independent of frame rate: at rate 0.135, a
                // speed of 1000 is about 367 after half a second and 135 after a full one, however
                // many frames that took.
                v *= std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped) {
            UpdateBounds(view, content);
            // The step is checked before it is written, so the content is not placed past the edge
            // for a frame.
            Vector2 clampOffset = CalculateOffset(view, content, position - c->anchoredPosition());
            position += clampOffset;
            // Stopped by an edge: the glide ends there.
            if (clampOffset.x != 0.0f) {
                _velocity.x = 0.0f;
            }
            if (clampOffset.y != 0.0f) {
                _velocity.y = 0.0f;
            }
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0.0f) {
        // _prevPosition still holds the last LateUpdate's value here, so this must run before it
        // is overwritten below. The speed is blended to smooth out uneven pointer input: a dt of
        // 0.02 moves it a fifth of the way to the newest reading, and 0.1 or more takes that
        // reading whole.
        Vector2 moved = (c->anchoredPosition() - _prevPosition) / dt;
        _velocity = _velocity + (moved - _velocity) * Mathf::Clamp01(dt * 10.0f);
    }
    UpdateBounds(view, content);
    bool changed = !_hasPrevious || !(view == _prevView) || !(content == _prevContent) ||
                   !(c->anchoredPosition() == _prevPosition);
    _prevView = view;
    _prevContent = content;
    _prevPosition = c->anchoredPosition();
    // The new state is stored before the event, so a handler that moves the content is picked up
    // as a change on the next LateUpdate.
    if (changed && _hasPrevious) {
        _onValueChanged.Invoke(*this, normalizedPosition());
    }
    _hasPrevious = true;
}

template <> void ComponentRegistration<ScrollRect>::Describe(TypeBuilder<ScrollRect>& b) {
    // Only settings and the event are registered; speed, drag and previous-frame state stay out.
    b.Field("content", &ScrollRect::_content)
        .Field("viewport", &ScrollRect::_viewport)
        .Field("horizontal", &ScrollRect::_horizontal)
        .Field("vertical", &ScrollRect::_vertical)
        .Field("movementType", &ScrollRect::_movementType)
        .Field("elasticity", &ScrollRect::_elasticity)
        .Field("inertia", &ScrollRect::_inertia)
        .Field("decelerationRate", &ScrollRect::_decelerationRate)
        .Field("onValueChanged", &ScrollRect::_onValueChanged);
}
DEEPSHOT_REGISTER(ScrollRect);

} // namespace engine
