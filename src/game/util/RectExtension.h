// Anchor presets for UI rectangles and a pivot change that leaves the rectangle where it is.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

class RectExtension {
public:
    RectExtension() = delete;

    // Moves the pivot (0..1 of the rectangle) and shifts the local position so the rectangle
    // keeps its place on screen at any scale and z rotation; with stretched anchors, only at
    // scale 1 without rotation.
    static void SetPivot(engine::RectTransform& rect, engine::Vector2 pivot);

    // Presets: minimum and maximum anchor only; pivot and position are left alone.
    static void SetTopLeftAnchor(engine::RectTransform& rect);
    static void SetTopCenterAnchor(engine::RectTransform& rect);
    static void SetTopRightAnchor(engine::RectTransform& rect);
    static void SetTopStretchAnchor(engine::RectTransform& rect);
    static void SetMiddleLeftAnchor(engine::RectTransform& rect);
    static void SetMiddleCenterAnchor(engine::RectTransform& rect);
    static void SetMiddleRightAnchor(engine::RectTransform& rect);
    static void SetMiddleStretchAnchor(engine::RectTransform& rect);
    static void SetBottomLeftAnchor(engine::RectTransform& rect);
    static void SetBottomCenterAnchor(engine::RectTransform& rect);
    static void SetBottomRightAnchor(engine::RectTransform& rect);
    static void SetBottomStretchAnchor(engine::RectTransform& rect);
    static void SetStretchLeftAnchor(engine::RectTransform& rect);
    static void SetStretchCenterAnchor(engine::RectTransform& rect);
    static void SetStretchRightAnchor(engine::RectTransform& rect);
    static void SetStretchStretchAnchor(engine::RectTransform& rect);
};
