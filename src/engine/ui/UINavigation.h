// Keyboard and gamepad navigation of the UI: which selectable has the focus, the arrows and Tab
// that move it, Return and Space that press it, and the frame drawn round it. A static service
// the loop runs right after the event system (Loop.h, step 1).
//
// The game names the screen in front (set_root); only its selectables take part, and only those
// that are interactable and active where a tap at their centre would land on them (neither off
// the canvas nor under something drawn over them). Nothing is focused until a navigation key is
// used, and a touch or a mouse press puts the focus away again, so a pointer player never sees
// the frame. The first key, and every new root, puts the focus on the first selectable in
// reading order (rows from the top, each from the left), without pressing it.
//
// Tab and Shift+Tab go through the reading order, round at the ends. An arrow goes to the
// nearest selectable that way (distance along the arrow plus twice the distance across it),
// else to the next or previous one in reading order; the focused widget may use the arrow itself
// (a slider). A press goes through on the key's release, like a click, and only when the key
// went down on the same focused widget.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UINavigation {
public:
    // Loop side: this frame's navigation keys.
    static void Process();
    // Forgets the root, the focus and the frame object.
    static void Reset();

    // The screen in front; nullptr when there is nothing to navigate (play). A new root drops
    // the focus, which goes to its first selectable while navigating.
    static void set_root(GameObject* root);
    // The focused selectable; nullptr while nothing is focused (the frame is hidden then).
    static Selectable* focused();
    // The frame object drawn round the focus; nullptr before the first focus.
    static GameObject* highlight();
};

} // namespace engine
