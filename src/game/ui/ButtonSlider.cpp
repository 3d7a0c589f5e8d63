// A volume row button's step and the call it makes on the options screen.
#include "game/ui/ButtonSlider.h"

#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/UIController.h"
#include "game/ui/UIOptions.h"

void ButtonSlider::Awake() {
    // Read once here: moving the button among its siblings later does not change its step.
    _index = transform()->GetSiblingIndex();
}

void ButtonSlider::ChangeVolumeByChildIndex() {
    UIController* ui = UIController::Instance();
    // A missing controller, a missing screen and a screen of another type all give null here, so
    // the one check below covers the three cases.
    auto* options = dynamic_cast<UIOptions*>(ui != nullptr ? ui->UIOptions() : nullptr);
    if (options == nullptr) {
        return;
    }
    // Music is the fallback: whatever is not SFX sets the music volume.
    if (_sliderType == ButtonSliderType::SFX) {
        options->SetSoundEffectsVolume(_index);
    } else {
        options->SetBackgroundMusicVolume(_index);
    }
}

template <>
void engine::ComponentRegistration<ButtonSlider>::Describe(TypeBuilder<ButtonSlider>& b) {
    b.Field("_sliderType", &ButtonSlider::_sliderType)
        .EntryPoint("ChangeVolumeByChildIndex", &ButtonSlider::ChangeVolumeByChildIndex);
}
DEEPSHOT_REGISTER(ButtonSlider);
