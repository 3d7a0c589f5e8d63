// The layout pass over a canvas: widths first for the whole tree, then heights (a wrapped
// text's height follows from the width it was given). On each axis the size fitters run
// children before parents, so a fitted group measures children that already fit their own
// content; then the groups run parents before children, so each lays out in its final rect.
//
// Layout runs only where something it reads changed. RectTransform reports every change of a
// rect, a parent, a child list or an active flag; texts, fitters and groups report their own.
// Each change queues its layout root: the outermost of the chain of enabled layout groups
// above the element (the element itself when its parent has none). RebuildDirty, which Canvas
// runs right before the canvases draw, lays out each queued root once; a frame without
// changes does no layout work. Text is measured again only when it changes.
#pragma once

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace engine {

class LayoutRebuilder {
public:
    // Lays out root and every active object below it, now.
    static void Rebuild(Transform& root);
    // Queues the layout rect takes part in: its layout root when it is a layout group's child
    // or controls its own layout (a fitter or a group); nothing when no layout reads it.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Queues rect and everything below it: its size, its parent or its active flag changed.
    static void MarkTreeForRebuild(RectTransform& rect);
    // Lays out every queued root that an active, enabled root canvas holds. The others are
    // dropped: activating or enabling them (or parenting them to a canvas) queues them again.
    static void RebuildDirty();
    // Connects RectTransform's change reports to the queue; Canvas calls it when it wakes.
    static void Listen();
    // Layout roots rebuilt by RebuildDirty since the program started (tests watch it).
    static uint64_t rebuildCount();

private:
    static void RectChanged(RectTransform& rect, Transform::LayoutChange change);
    static void Queue(RectTransform& rect, bool tree);
    static void Fit(Transform& t, int axis);
    static void Arrange(Transform& t, int axis);
};

} // namespace engine
