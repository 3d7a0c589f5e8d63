// Orthographic world camera. The viewport runs 0..1 left to right and bottom to top over the
// drawn area; the screen is in pixels with y growing downwards from the top-left corner of the
// whole screen (SDL's convention), bars included.
//
// Letterboxing: the game is laid out for a 9:16 portrait screen, and the shaft must fit the
// width of every phone from 9:16 to 9:21 and of a 3:4 tablet. So the visible width is fixed,
// 2 * orthographicSize * 9/16 units, and the visible height follows the drawn area's aspect.
// The world is drawn in the largest centred area whose aspect (width / height) lies in
// 9:21..3:4: screens inside that range are filled, wider ones get bars left and right, taller
// ones bars above and below. orthographicSize is thus the half height on a 9:16 screen.
//
//   screen      drawn area              visible (orthographicSize 8)
//   540x960     0,0 540x960             9 x 16 units
//   1080x2340   0,0 1080x2340           9 x 19.5 units
//   768x1024    0,0 768x1024            9 x 12 units
//   1280x720    370,0 540x720           9 x 12 units
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rectangle of whole screen pixels, from the top-left corner.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

class Camera : public Component {
    DEEPSHOT_REFLECT(Camera);

public:
    static constexpr float DesignAspect = 9.0f / 16.0f;
    static constexpr float MinAspect = 9.0f / 21.0f; // tallest screen filled
    static constexpr float MaxAspect = 3.0f / 4.0f;  // widest screen filled

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();

    float orthographicSize() const { return _orthographicSize; } // half the 9:16 height, units
    void set_orthographicSize(float size) { _orthographicSize = size; }
    float nearClipPlane() const { return _nearClipPlane; }
    Color backgroundColor() const { return _backgroundColor; }
    void set_backgroundColor(Color c) { _backgroundColor = c; }
    // Width / height of the area the camera draws into (the letterboxed screen area).
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Half the visible width and height in world units (the width does not follow the screen).
    float halfWidth() const { return _orthographicSize * DesignAspect; }
    float halfHeight() const { return halfWidth() / aspect(); }

    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The area the world is drawn in on a screen of that many pixels (the rule above).
    static ScreenRect LetterboxRect(int screenWidth, int screenHeight);
    // The screen changed size: the drawn area becomes its letterboxed rect.
    static void SetScreenSize(int screenWidth, int screenHeight);
    // The camera draws into a width x height area at the screen's top-left corner.
    static void SetTargetSize(int width, int height);
    // The camera draws into this area of the screen (empty sizes become 1 pixel).
    static void SetTargetRect(ScreenRect rect);
    static ScreenRect targetRect();

private:
    float _orthographicSize = 8.0f;
    float _nearClipPlane = 0.3f;
    Color _backgroundColor{0.05f, 0.05f, 0.08f, 1.0f};
};

} // namespace engine
