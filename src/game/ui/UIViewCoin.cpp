// The coin counter's source value and registration.
#include "game/ui/UIViewCoin.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/save/SaveGameController.h"

// Gives the counting base class the save record's Coin, read afresh on each call. Without a save
// controller it returns false and leaves value untouched.
bool UIViewCoin::RecordValue(int32_t& value) const {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return false;
    }
    value = save->SaveGameData().Coin;
    return true;
}

template <> void engine::ComponentRegistration<UIViewCoin>::Describe(TypeBuilder<UIViewCoin>& b) {
    b.Field("_coinText", &UIViewCoin::_coinText);
}
DEEPSHOT_REGISTER(UIViewCoin);
