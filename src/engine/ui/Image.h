// UI image: a sprite (or a plain colour rectangle when it has none) tinted by its colour, drawn
// whole or filled from the left up to its fill amount.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    DEEPSHOT_REFLECT(Image);

public:
    const Sprite& sprite() const { return _sprite; }
    void set_sprite(Sprite s) { _sprite = std::move(s); }
    // Keeps the sprite's aspect inside the rectangle instead of stretching it.
    bool preserveAspect() const { return _preserveAspect; }
    void set_preserveAspect(bool v) { _preserveAspect = v; }
    // Share of the image drawn, 0 to 1, filled horizontally from the left edge.
    float fillAmount() const { return _fillAmount; }
    void set_fillAmount(float amount);

private:
    Sprite _sprite;
    bool _preserveAspect = false;
    float _fillAmount = 1.0f;
};

} // namespace engine
