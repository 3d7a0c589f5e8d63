// Equipping the current gun.
#include "game/progression/UIShop.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/AudioController.h"

// Screens are reached through the UI controller; the instance only serves the save record's reset.
void UIShop::Awake() {
    TakeInstanceIfEmpty(this);
}

void UIShop::EquipShopItem() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::Reload);
    }
}

template <> void engine::ComponentRegistration<UIShop>::Describe(TypeBuilder<UIShop>&) {
}
DEEPSHOT_REGISTER(UIShop);
