// Orthographic conversions between world, viewport and screen.
#include "engine/render/Camera.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
int targetWidth = 540;
int targetHeight = 960;
} // namespace

void Camera::SetTargetSize(int width, int height) {
    targetWidth = width > 0 ? width : 1;
    targetHeight = height > 0 ? height : 1;
}

Camera* Camera::main() {
    for (Transform* root : ObjectStore::Roots()) {
        std::vector<Camera*> cameras;
        root->gameObject()->GetComponentsInChildren<Camera>(cameras, false);
        for (Camera* c : cameras) {
            if (c->enabled() && c->gameObject()->CompareTag("MainCamera") && !c->destroyQueued()) {
                return c;
            }
        }
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    return targetWidth;
}
int Camera::pixelHeight() const {
    return targetHeight;
}
float Camera::aspect() const {
    return static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 p = transform()->position();
    float halfH = _orthographicSize;
    float halfW = halfH * aspect();
    return {p.x + (v.x - 0.5f) * 2.0f * halfW, p.y + (v.y - 0.5f) * 2.0f * halfH, p.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 p = transform()->position();
    float halfH = _orthographicSize;
    float halfW = halfH * aspect();
    return {(w.x - p.x) / (2.0f * halfW) + 0.5f, (w.y - p.y) / (2.0f * halfH) + 0.5f, w.z - p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(targetWidth), (1.0f - v.y) * static_cast<float>(targetHeight),
            v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(targetWidth), 1.0f - s.y / static_cast<float>(targetHeight),
            s.z};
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
