// Image and Graphic registration.
#include "engine/ui/Image.h"

#include "engine/render/SpriteField.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Holds the code of Image and its base Graphic that is not inline: the RectTransform lookup, the
// fill clamp and the registration, which also lists the two fields inherited from Graphic.
RectTransform* Graphic::rectTransform() const {
    return gameObject()->rectTransform();
}

void Image::set_fillAmount(float amount) {
    // 1.5 is stored as 1 and -0.2 as 0.
    _fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

template <> void ComponentRegistration<Image>::Describe(TypeBuilder<Image>& b) {
    b.Field("color", &Image::_color)
        .Field("raycastTarget", &Image::_raycastTarget)
        .Field("sprite", &Image::_sprite)
        .Field("preserveAspect", &Image::_preserveAspect)
        .Field("fillAmount", &Image::_fillAmount);
}
DEEPSHOT_REGISTER(Image);

} // namespace engine
