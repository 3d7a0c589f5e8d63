// The age gate's instance rule, the range it reports, and the component's registration.
#include "game/privacy/UIPrivacyController.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/marketing/AdController.h"
#include "game/presentation/AudioController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIOptions.h"

void UIPrivacyController::Awake() {
    TakeInstanceIfEmpty(this);
    // Silent until the scene is set up with the player's volumes.
    if (AudioController* audio = AudioController::Instance()) {
        audio->StopAudio();
    }
}

void UIPrivacyController::Start() {
    UIController* ui = UIController::Instance();
    if (Instance() != this || ui == nullptr) {
        return;
    }
    // The range stands (the form is still to come): the provider's ads may load.
    if (AdController* ads = AdController::Instance()) {
        ads->SetupAdmob();
        ads->CustomBannerPrivacyCheck();
    }
    if (auto* options = dynamic_cast<UIOptions*>(ui->UIOptions())) {
        options->UpdateGameUI();
    }
    if (AudioController* audio = AudioController::Instance()) {
        audio->StopAllBackgroundMusic();
        audio->PlayBackgroundMusic(audio->FirstBackgroundMusicToPlay());
    }
    if (ui->FirstUI() == UIController::FirstUIType::Game) {
        ui->DisplayUIGame();
    } else {
        ui->DisplayUIMainMenu();
    }
}

UIPrivacyController::AgeRangeType UIPrivacyController::AgeRange() const {
    return StoredAgeRange();
}

UIPrivacyController::AgeRangeType UIPrivacyController::StoredAgeRange() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? save->SaveGameData().AgeRangeType : AgeRangeType::None;
}

template <>
void engine::ComponentRegistration<UIPrivacyController>::Describe(
    TypeBuilder<UIPrivacyController>&) {
}
DEEPSHOT_REGISTER(UIPrivacyController);
