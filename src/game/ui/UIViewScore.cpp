// The score counter's source value and registration.
#include "game/ui/UIViewScore.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/save/SaveGameController.h"

// Gives the counting base class the save record's Score. Without a save controller it returns
// false, and the base then leaves the number shown as it is.
bool UIViewScore::RecordValue(int32_t& value) const {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return false;
    }
    value = save->SaveGameData().Score;
    return true;
}

template <> void engine::ComponentRegistration<UIViewScore>::Describe(TypeBuilder<UIViewScore>& b) {
    b.Field("_scoreText", &UIViewScore::_scoreText);
}
DEEPSHOT_REGISTER(UIViewScore);
