// The audio controller's creation and its effect requests.
#include "game/presentation/AudioController.h"

#include "engine/scene/ComponentRegistry.h"

void AudioController::Awake() {
    ClaimInstance(this);
}

void AudioController::PlaySoundEffect(SoundEffectType /*soundEffectType*/) {
}

template <>
void engine::ComponentRegistration<AudioController>::Describe(TypeBuilder<AudioController>&) {
}
DEEPSHOT_REGISTER(AudioController);
