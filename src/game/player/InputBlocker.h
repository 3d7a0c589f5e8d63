// A world collider kept over a UI element's place on screen, so that a world-space check of a
// tap (the first tap's Physics2D.OverlapPoint on the block layer) can tell a tap on that
// element from a tap on the shaft, wherever the camera has gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/BoxCollider2D.h"

class InputBlocker : public engine::Component {
    DEEPSHOT_REFLECT(InputBlocker);

public:
    void Awake() override;
    // Covers the element at once when shown again.
    void OnEnable() override;
    // After Update, tasks and tweens, so it follows where the camera ended the frame.
    void LateUpdate() override;

    // Moves and sizes the collider over the element's screen rectangle (main camera).
    void Follow();

private:
    // The UI element to cover; may be null (nothing moves).
    engine::Ref<engine::RectTransform> _coveredRect;

    engine::Ref<engine::BoxCollider2D> _collider;
};
