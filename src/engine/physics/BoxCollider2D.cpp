// Box shape placement and registration of BoxCollider2D.
#include "engine/physics/BoxCollider2D.h"

#include "engine/scene/ComponentRegistry.h"

#include <cmath>

namespace engine {

// Supplies a box collider's shape: a size that really changes is reported through
// MarkShapeChanged, and EmitShapes hands the sink one box with the placement applied.
void BoxCollider2D::set_size(Vector2 value) {
    if (value != _size) {
        _size = value;
        MarkShapeChanged();
    }
}

void BoxCollider2D::EmitShapes(const ShapePlacement& placement, ShapeSink& sink) const {
    if (_size.x <= 0.0f || _size.y <= 0.0f) {
        return;
    }
    // The sink takes half extents, and a mirrored object has a negative scale: width 2 at scale -3
    // gives |-6| * 0.5 = 3.
    sink.Box(placement.Apply(_offset), std::fabs(_size.x * placement.scale.x) * 0.5f,
             std::fabs(_size.y * placement.scale.y) * 0.5f, placement.angle);
}

template <> void ComponentRegistration<BoxCollider2D>::Describe(TypeBuilder<BoxCollider2D>& b) {
    b.Field("isTrigger", &BoxCollider2D::_isTrigger)
        .Field("offset", &BoxCollider2D::_offset)
        .Field("size", &BoxCollider2D::_size);
}
DEEPSHOT_REGISTER(BoxCollider2D);

} // namespace engine
