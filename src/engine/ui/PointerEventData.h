// What the event system knows about one pointer (the mouse or a finger), handed to the pointer
// handlers. Positions are screen pixels from the top-left, y down (Input's convention); use
// EventSystem::ScreenToLocalPoint to get a point inside a RectTransform.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
    static constexpr int MousePointerId = -1;

    // MousePointerId for the mouse, else the finger id of the touch.
    int pointerId = MousePointerId;
    Vector2 position;
    // Movement since the previous frame; zero in the frame of the press.
    Vector2 delta;
    Vector2 pressPosition;
    // The top raycast target under the pointer this frame; null over nothing.
    Ref<GameObject> pointerOver;
    // The raycast target under the pointer when it went down.
    Ref<GameObject> pointerPressRaycast;
    // The object that took the press (the nearest down handler, else the nearest click
    // handler); cleared on release, or when a drag of another object takes the pointer over.
    Ref<GameObject> pointerPress;
    // The nearest drag handler above the pressed target, for the whole press.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // Cleared once a drag of another object took the pointer: the release will not click.
    bool eligibleForClick = false;
    // A potential-drag handler may clear it so that dragging starts with the first move.
    bool useDragThreshold = true;
};

} // namespace engine
