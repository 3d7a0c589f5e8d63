// Polygon collider: one outline of local points (either winding, convex or not), shifted by the
// offset. Concave outlines and outlines of more than 8 points are split into triangles.
#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace engine {

class PolygonCollider2D : public Collider2D {
    DEEPSHOT_REFLECT(PolygonCollider2D);

public:
    // Fewer than 3 points leave no shape. Default: the unit square around the origin.
    const std::vector<Vector2>& points() const { return _points; }
    void set_points(std::vector<Vector2> value);

protected:
    void EmitShapes(const ShapePlacement& placement, ShapeSink& sink) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine
