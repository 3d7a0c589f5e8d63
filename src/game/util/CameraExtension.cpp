// The main camera handle taken once, and viewport points turned into world points.
#include "game/util/CameraExtension.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace {

// Holds one reference to the main camera, filled on first use, and turns the corners and edge
// midpoints of a viewport into world points. The taken flag is separate from the reference, so a
// lookup that found no camera is not repeated until Reset. The conversions use the camera passed
// in, not the held one.
struct MainCamera {
    bool taken = false;
    engine::Ref<engine::Camera> camera;
};

// The local static is built on the first call, so it does not depend on start-up order between
// source files.
MainCamera& Held() {
    static MainCamera held;
    return held;
}

// Every operation calls this first: the camera is taken at the class's first use, whichever
// operation that is.
engine::Camera* TakeMain() {
    MainCamera& held = Held();
    if (!held.taken) {
        held.taken = true;
        held.camera = engine::Camera::main();
    }
    return held.camera.get();
}

engine::Vector3 ViewportToWorldPoint(const engine::Camera& camera, float x, float y) {
    // The result is dropped on purpose: the call only makes sure the main camera is captured by
    // now.
    TakeMain();
    // Viewport x and y run from 0,0 at the bottom left to 1,1 at the top right. The near clip
    // distance as depth puts the point on the near plane.
    return camera.ViewportToWorldPoint({x, y, camera.nearClipPlane()});
}

} // namespace

engine::Camera* CameraExtension::main() {
    return TakeMain();
}

void CameraExtension::Reset() {
    // Clears the flag along with the reference, so the next operation looks the camera up again.
    Held() = MainCamera{};
}

engine::Vector3 CameraExtension::ViewportTopLeftToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 0.0f, 1.0f);
}

engine::Vector3 CameraExtension::ViewportTopRightToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 1.0f, 1.0f);
}

engine::Vector3 CameraExtension::ViewportBottomRightToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 1.0f, 0.0f);
}

engine::Vector3 CameraExtension::ViewportBottomLeftToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 0.0f, 0.0f);
}

engine::Vector3 CameraExtension::ViewportMiddleTopToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 0.5f, 1.0f);
}

engine::Vector3 CameraExtension::ViewportMiddleRightToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 1.0f, 0.5f);
}

engine::Vector3 CameraExtension::ViewportMiddleBottomToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 0.5f, 0.0f);
}

engine::Vector3 CameraExtension::ViewportMiddleLeftToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorldPoint(camera, 0.0f, 0.5f);
}
