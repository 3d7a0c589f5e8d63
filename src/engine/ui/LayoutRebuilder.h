// The layout pass over a canvas: widths first for the whole tree, then heights (a wrapped
// text's height follows from the width it was given). On each axis the size fitters run
// children before parents, so a fitted group measures children that already fit their own
// content; then the groups run parents before children, so each lays out in its final rect.
// Canvas runs it right before the canvases draw; text is measured again only when it changes.
#pragma once

#include "engine/core/Transform.h"

namespace engine {

class LayoutRebuilder {
public:
    // Lays out root and every active object below it.
    static void Rebuild(Transform& root);

private:
    static void Fit(Transform& t, int axis);
    static void Arrange(Transform& t, int axis);
};

} // namespace engine
