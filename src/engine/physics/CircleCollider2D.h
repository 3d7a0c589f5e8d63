// Circle collider: radius and offset in the object's local space; the larger axis of the world
// scale scales the radius.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
    DEEPSHOT_REFLECT(CircleCollider2D);

public:
    // Local units; 0 or less leaves no shape.
    float radius() const { return _radius; }
    void set_radius(float value);

protected:
    void EmitShapes(const ShapePlacement& placement, ShapeSink& sink) const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
