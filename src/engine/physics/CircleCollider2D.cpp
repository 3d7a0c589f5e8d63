// Circle shape placement and registration of CircleCollider2D.
#include "engine/physics/CircleCollider2D.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Supplies a circle collider's shape: a radius that really changes is reported through
// MarkShapeChanged, and EmitShapes hands the sink one scaled circle.
void CircleCollider2D::set_radius(float value) {
    if (value != _radius) {
        _radius = value;
        MarkShapeChanged();
    }
}

void CircleCollider2D::EmitShapes(const ShapePlacement& placement, ShapeSink& sink) const {
    if (_radius <= 0.0f) {
        return;
    }
    // A circle cannot stretch into an ellipse, so one factor serves both axes: scale (2, -3) turns
    // radius 0.5 into 1.5.
    sink.Circle(placement.Apply(_offset), _radius * placement.maxScale());
}

template <>
void ComponentRegistration<CircleCollider2D>::Describe(TypeBuilder<CircleCollider2D>& b) {
    b.Field("isTrigger", &CircleCollider2D::_isTrigger)
        .Field("offset", &CircleCollider2D::_offset)
        .Field("radius", &CircleCollider2D::_radius);
}
DEEPSHOT_REGISTER(CircleCollider2D);

} // namespace engine
