// Registration of the continue screen's stand-in (completed with the screens).
#include "game/ui/UIGameContinue.h"

#include "engine/scene/ComponentRegistry.h"

template <>
void engine::ComponentRegistration<UIGameContinue>::Describe(TypeBuilder<UIGameContinue>& b) {
    b.Field("_gameContinueEnabled", &UIGameContinue::_gameContinueEnabled);
}
DEEPSHOT_REGISTER(UIGameContinue);
