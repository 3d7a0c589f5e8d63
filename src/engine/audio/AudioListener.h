// The ear of the scene. Its volume is global, as a player hears every source through it; sources
// that ignore the listener's volume (music) are not touched by it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
    DEEPSHOT_REFLECT(AudioListener);

public:
    static float volume();
    static void set_volume(float volume); // 0 to 1
};

} // namespace engine
