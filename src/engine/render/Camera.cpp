// Orthographic conversions between world, viewport and screen, and the letterbox rule.
#include "engine/render/Camera.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Maps points between world, viewport and screen, and finds the main camera by walking the object
// hierarchy. All cameras share this one drawn area: the SetScreenSize, SetTargetSize and
// SetTargetRect calls replace it, and the aspect and screen conversions read it. A screen point is
// therefore only meaningful with the area that was set when it was made. World and screen are
// linked through the viewport step.
ScreenRect target{0, 0, 540, 960};

// Depth-first in hierarchy order, without the temporary list a component search would make:
// the renderer asks every frame.
Camera* FindMain(const Transform& t) {
    const GameObject* go = t.gameObject();
    // An inactive object hides its whole subtree, so an enabled camera below it is not found.
    if (!go->activeSelf()) {
        return nullptr;
    }
    for (const auto& c : go->components()) {
        auto* camera = c->As<Camera>();
        if (camera != nullptr && camera->enabled() && !camera->destroyQueued() &&
            go->CompareTag("MainCamera")) {
            return camera;
        }
    }
    for (const Transform* child : t.children()) {
        if (Camera* found = FindMain(*child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

ScreenRect Camera::LetterboxRect(int screenWidth, int screenHeight) {
    int w = screenWidth > 0 ? screenWidth : 1;
    int h = screenHeight > 0 ? screenHeight : 1;
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    if (aspect > MaxAspect) {
        // Too wide: full height, width cut to the limit. 1000x800 has aspect 1.25, so 800 * 0.75 =
        // 600 pixels are drawn, starting at x 200.
        int drawn = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * MaxAspect)));
        return {(w - drawn) / 2, 0, drawn, h};
    }
    if (aspect < MinAspect) {
        // Too tall: 400x1400 draws 400 / (9/21), rounded to 933 rows, from y 233; the odd spare
        // row ends up in the bottom bar.
        int drawn = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / MinAspect)));
        return {0, (h - drawn) / 2, w, drawn};
    }
    return {0, 0, w, h};
}

void Camera::SetScreenSize(int screenWidth, int screenHeight) {
    SetTargetRect(LetterboxRect(screenWidth, screenHeight));
}

void Camera::SetTargetSize(int width, int height) {
    SetTargetRect({0, 0, width, height});
}

void Camera::SetTargetRect(ScreenRect rect) {
    // Both sizes are divisors in the conversions, so neither may reach zero.
    rect.width = std::max(rect.width, 1);
    rect.height = std::max(rect.height, 1);
    target = rect;
}

ScreenRect Camera::targetRect() {
    return target;
}

Camera* Camera::main() {
    for (Transform* root : ObjectStore::Roots()) {
        if (Camera* found = FindMain(*root)) {
            return found;
        }
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    return target.width;
}
int Camera::pixelHeight() const {
    return target.height;
}
float Camera::aspect() const {
    return static_cast<float>(target.width) / static_cast<float>(target.height);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 p = transform()->position();
    // Viewport 0.5 is the camera's centre. With size 8 the half width is 4.5, so x = 1 lands 4.5
    // units to the right. z is a distance from the camera, not a world depth.
    return {p.x + (v.x - 0.5f) * 2.0f * halfWidth(), p.y + (v.y - 0.5f) * 2.0f * halfHeight(),
            p.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 p = transform()->position();
    return {(w.x - p.x) / (2.0f * halfWidth()) + 0.5f, (w.y - p.y) / (2.0f * halfHeight()) + 0.5f,
            w.z - p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    // y is flipped because the viewport grows upwards and the screen downwards: y = 1 gives the
    // top row of the area.
    return {static_cast<float>(target.x) + v.x * static_cast<float>(target.width),
            static_cast<float>(target.y) + (1.0f - v.y) * static_cast<float>(target.height), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    // Nothing is clamped, so a point in the bars gives values outside 0..1.
    return {(s.x - static_cast<float>(target.x)) / static_cast<float>(target.width),
            1.0f - (s.y - static_cast<float>(target.y)) / static_cast<float>(target.height), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

template <> void ComponentRegistration<Camera>::Describe(TypeBuilder<Camera>& b) {
    b.Field("orthographicSize", &Camera::_orthographicSize)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("backgroundColor", &Camera::_backgroundColor);
}
DEEPSHOT_REGISTER(Camera);

} // namespace engine
