// Screen rectangle of the covered element to world space through the main camera, and the
// registration of InputBlocker.
#include "game/player/InputBlocker.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace {
// World units; a camera on the move must not rebuild the shape each frame over rounding.
constexpr float SizeTolerance = 1e-3f;
} // namespace

void InputBlocker::Awake() {
    _collider = GetComponent<engine::BoxCollider2D>();
}

void InputBlocker::OnEnable() {
    Follow();
}

void InputBlocker::LateUpdate() {
    Follow();
}

void InputBlocker::Follow() {
    const engine::RectTransform* rect = _coveredRect.get();
    const engine::Camera* camera = engine::Camera::main();
    if (rect == nullptr || camera == nullptr) {
        return;
    }
    // Canvas world space is screen pixels with y up.
    const engine::Rect r = rect->rect();
    const engine::Vector3 at = rect->position();
    const engine::Vector3 scale = rect->lossyScale();
    const engine::Vector3 low{at.x + r.x * scale.x, at.y + r.y * scale.y, 0.0f};
    const engine::Vector3 high{at.x + (r.x + r.width) * scale.x, at.y + (r.y + r.height) * scale.y,
                               0.0f};
    const engine::Vector3 a = camera->ScreenToWorldPoint(engine::Canvas::WorldToScreenPoint(low));
    const engine::Vector3 b = camera->ScreenToWorldPoint(engine::Canvas::WorldToScreenPoint(high));
    engine::Transform* self = transform();
    self->set_position({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, self->position().z});
    engine::BoxCollider2D* collider = _collider.get();
    if (collider == nullptr) {
        return;
    }
    const engine::Vector3 own = self->lossyScale();
    const engine::Vector2 size{own.x != 0.0f ? std::fabs(b.x - a.x) / std::fabs(own.x) : 0.0f,
                               own.y != 0.0f ? std::fabs(b.y - a.y) / std::fabs(own.y) : 0.0f};
    // Resizing rebuilds the physics shape: only when the screen or the layout changed.
    const engine::Vector2 was = collider->size();
    if (std::fabs(was.x - size.x) > SizeTolerance || std::fabs(was.y - size.y) > SizeTolerance) {
        collider->set_size(size);
    }
}

template <>
void engine::ComponentRegistration<InputBlocker>::Describe(TypeBuilder<InputBlocker>& b) {
    b.Field("_coveredRect", &InputBlocker::_coveredRect);
}
DEEPSHOT_REGISTER(InputBlocker);
