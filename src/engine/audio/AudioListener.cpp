// The listener's global volume, kept by the audio system.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

float AudioListener::volume() {
    return AudioSystem::listenerVolume();
}

void AudioListener::set_volume(float volume) {
    AudioSystem::set_listenerVolume(volume);
}

template <> void ComponentRegistration<AudioListener>::Describe(TypeBuilder<AudioListener>&) {
}
DEEPSHOT_REGISTER(AudioListener);

} // namespace engine
