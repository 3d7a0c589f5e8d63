// Rectangle collider: size and offset in the object's local space, scaled and turned with it.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    DEEPSHOT_REFLECT(BoxCollider2D);

public:
    // Full width and height in local units; a side of 0 or less leaves no shape.
    Vector2 size() const { return _size; }
    void set_size(Vector2 value);

protected:
    void EmitShapes(const ShapePlacement& placement, ShapeSink& sink) const override;

private:
    Vector2 _size{1.0f, 1.0f};
};

} // namespace engine
