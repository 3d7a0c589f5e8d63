// The age gate's instance rule, the range it reports, and the component's registration.
#include "game/privacy/UIPrivacyController.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/save/SaveGameController.h"

void UIPrivacyController::Awake() {
    TakeInstanceIfEmpty(this);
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
