// Scene registration of the cross-promotion button's icon reference.
#include "game/marketing/CrossPromotion.h"

#include "engine/scene/ComponentRegistry.h"

template <>
void engine::ComponentRegistration<CrossPromotion>::Describe(TypeBuilder<CrossPromotion>& b) {
    b.Field("_iconImage", &CrossPromotion::_iconImage);
}
DEEPSHOT_REGISTER(CrossPromotion);
