// World points of a camera's screen corners and edge midpoints, at the near clip plane's depth,
// and the main camera as it was when this class was first used.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

class CameraExtension {
public:
    CameraExtension() = delete;

    // The main camera taken at the first use of this class (any operation below); it is not
    // looked up again, so it reads nullptr once that camera has been destroyed.
    static engine::Camera* main();
    // Forgets the taken camera so the next use takes the current main camera (test set-up).
    static void Reset();

    static engine::Vector3 ViewportTopLeftToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportTopRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportBottomRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportBottomLeftToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleTopToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleBottomToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleLeftToWorldPoint(const engine::Camera& camera);
};
