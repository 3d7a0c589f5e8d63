// The program's one event system, a static service the loop runs right after input is polled
// (Loop.h, step 1). It routes pointer down, drag, up and click to the top UI element under each
// pointer: every touch, or the primary mouse button when no finger is down.
//
// Hits: the root canvases in drawing order (sorting order, then hierarchy order), and in each
// the active, enabled Graphics with raycastTarget in the order they are drawn; the last one drawn
// whose rectangle holds the point is on top; outside an enabled RectMask2D nothing below it is
// hit. The walk goes backwards from the top and stops at the first hit, and leaves out what
// the renderer does not draw (CanvasCulling). Alpha does not matter: a clear image still
// catches the pointer. Handlers bubble from the hit object up to the nearest object that has
// one.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem {
public:
    // Loop side: one pass over this frame's pointers.
    static void Process();
    // Forgets every pointer and restores the default drag threshold.
    static void Reset();

    // True when the primary pointer (the first touch, else the mouse once seen) was over a
    // raycast target at this frame's pass.
    static bool IsPointerOverUI();
    // The same for one pointer (PointerEventData::MousePointerId or a finger id).
    static bool IsPointerOverUI(int pointerId);
    // The state of a pointer this frame, or nullptr when it is not tracked.
    static const PointerEventData* pointer(int pointerId);

    // The top raycast target at a screen point (pixels, top-left, y down), or nullptr.
    static GameObject* Raycast(Vector2 screenPosition);

    // Pixels the pointer must travel from the press before a drag begins (default 10).
    static float pixelDragThreshold();
    static void set_pixelDragThreshold(float pixels);

    // A screen point in the rectangle's local space (canvas units from its pivot, y up).
    static Vector2 ScreenToLocalPoint(const RectTransform& rect, Vector2 screenPosition);
    // Whether the rectangle, as placed on screen (scale and rotation included), holds the point.
    // Edges count as inside: screen rows run 0..height-1 and map to canvas y 1..height, so a
    // full-screen rect must own its top edge; where two rects share an edge the top one wins.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPosition);
};

} // namespace engine
