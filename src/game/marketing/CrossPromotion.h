// The cross-promotion button's part list: the image that shows the promoted game's icon. It has
// no behaviour; UIMarketingController puts the downloaded icon on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class CrossPromotion : public engine::Component {
    DEEPSHOT_REFLECT(CrossPromotion);

public:
    // May be null when the scene names no image.
    engine::Image* IconImage() const { return _iconImage.get(); }

private:
    engine::Ref<engine::Image> _iconImage;
};
