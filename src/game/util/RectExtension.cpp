// Pivot moves that keep a UI rectangle in place, and the sixteen anchor presets.
#include "game/util/RectExtension.h"

#include "engine/core/RectTransform.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace {

void SetAnchors(engine::RectTransform& rect, engine::Vector2 min, engine::Vector2 max) {
    rect.set_anchorMin(min);
    rect.set_anchorMax(max);
}

} // namespace

void RectExtension::SetPivot(engine::RectTransform& rect, engine::Vector2 pivot) {
    engine::Vector2 d = rect.pivot() - pivot;
    engine::Vector2 size = rect.sizeDelta();
    engine::Vector3 scale = rect.localScale();
    float dx = d.x * size.x * scale.x;
    float dy = d.y * size.y * scale.y;
    // The local position lives in the parent's frame, so the offset turns by the rectangle's
    // own z angle; the world angle would be off by the parent's rotation.
    float a = rect.localEulerAngles().z * engine::Mathf::Deg2Rad;
    engine::Vector3 offset{dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a),
                           0.0f};
    // The local position is read after the pivot moved: with stretched anchors the anchor
    // reference point follows the pivot.
    rect.set_pivot(pivot);
    rect.set_localPosition(rect.localPosition() - offset);
}

void RectExtension::SetTopLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 1.0f}, {0.0f, 1.0f});
}

void RectExtension::SetTopCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 1.0f}, {0.5f, 1.0f});
}

void RectExtension::SetTopRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1.0f, 1.0f}, {1.0f, 1.0f});
}

void RectExtension::SetTopStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 1.0f}, {1.0f, 1.0f});
}

void RectExtension::SetMiddleLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 0.5f}, {0.0f, 0.5f});
}

void RectExtension::SetMiddleCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 0.5f}, {0.5f, 0.5f});
}

void RectExtension::SetMiddleRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1.0f, 0.5f}, {1.0f, 0.5f});
}

void RectExtension::SetMiddleStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 0.5f}, {1.0f, 0.5f});
}

void RectExtension::SetBottomLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 0.0f}, {0.0f, 0.0f});
}

void RectExtension::SetBottomCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 0.0f}, {0.5f, 0.0f});
}

void RectExtension::SetBottomRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1.0f, 0.0f}, {1.0f, 0.0f});
}

void RectExtension::SetBottomStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 0.0f}, {1.0f, 0.0f});
}

void RectExtension::SetStretchLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 0.0f}, {0.0f, 1.0f});
}

void RectExtension::SetStretchCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 0.0f}, {0.5f, 1.0f});
}

void RectExtension::SetStretchRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1.0f, 0.0f}, {1.0f, 1.0f});
}

void RectExtension::SetStretchStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.0f, 0.0f}, {1.0f, 1.0f});
}
