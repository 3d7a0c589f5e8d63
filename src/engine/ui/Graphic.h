// Base of every drawn UI element: a colour (with alpha) on a RectTransform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic : public Component {
    DEEPSHOT_REFLECT(Graphic);

public:
    Color color() const { return _color; }
    void set_color(Color c) { _color = c; }
    // Receives pointer events (the event system) when set.
    bool raycastTarget() const { return _raycastTarget; }
    void set_raycastTarget(bool v) { _raycastTarget = v; }
    RectTransform* rectTransform() const;

protected:
    Color _color = Color::white();
    bool _raycastTarget = true;
};

} // namespace engine
