// Orthographic world camera. The viewport runs 0..1 left to right and bottom to top; the
// screen is in pixels with y growing downwards from the top-left corner (SDL's convention).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera : public Component {
    DEEPSHOT_REFLECT(Camera);

public:
    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();

    float orthographicSize() const { return _orthographicSize; } // half the view height, units
    void set_orthographicSize(float size) { _orthographicSize = size; }
    float nearClipPlane() const { return _nearClipPlane; }
    Color backgroundColor() const { return _backgroundColor; }
    void set_backgroundColor(Color c) { _backgroundColor = c; }
    // Width / height of the area the camera draws into (the letterboxed screen area).
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // Size in pixels of the target the camera renders to; set by the display each frame.
    static void SetTargetSize(int width, int height);

private:
    float _orthographicSize = 8.0f;
    float _nearClipPlane = 0.3f;
    Color _backgroundColor{0.05f, 0.05f, 0.08f, 1.0f};
};

} // namespace engine
