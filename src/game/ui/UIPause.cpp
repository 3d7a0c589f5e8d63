// Registration of the pause screen's stand-in (completed with the screens).
#include "game/ui/UIPause.h"

#include "engine/scene/ComponentRegistry.h"

template <> void engine::ComponentRegistration<UIPause>::Describe(TypeBuilder<UIPause>&) {
}
DEEPSHOT_REGISTER(UIPause);
