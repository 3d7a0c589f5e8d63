// A jump button's picture, its page turn and its selected colour.
#include "game/progression/ShopButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/progression/UISnapScroll.h"

// The button's place among its siblings, read once in Awake, selects both the gun whose picture it
// shows and the page it opens. The order of the buttons must therefore match the gun table and the
// pager. Start uses that index for the picture and sets the unselected colour; later colour
// changes come from callers of SetButtonAsSelected.
void ShopButton::Awake() {
    _buttonBackingImage = GetComponent<engine::Image>();
    _index = transform()->GetSiblingIndex();
}

void ShopButton::Start() {
    const AssetController* assets = AssetController::Instance();
    const ShopItemData* gun =
        assets != nullptr ? assets->ShopItemAsset().Find(static_cast<UIShop::ShopItemType>(_index))
                          : nullptr;
    engine::Image* image = _buttonImage.get();
    // An index without a gun in the table leaves the picture as it was.
    if (gun != nullptr && image != nullptr) {
        image->set_sprite(gun->Sprite);
    }
    SetButtonAsSelected(false);
}

void ShopButton::GoToPageByIndex() {
    if (UISnapScroll* scroll = _uiSnapScroll.get()) {
        scroll->SetPageNoAnimation(_index);
    }
}

void ShopButton::SetButtonAsSelected(bool isSelected) {
    engine::Image* backing = _buttonBackingImage.get();
    if (backing == nullptr) {
        return;
    }
    // If the controller that supplies the colour is absent, the background keeps its present one.
    if (isSelected) {
        if (const GameController* game = GameController::Instance()) {
            backing->set_color(game->CurrencyColor());
        }
    } else if (const AssetController* assets = AssetController::Instance()) {
        backing->set_color(assets->SpriteAsset().ButtonColor);
    }
}

template <> void engine::ComponentRegistration<ShopButton>::Describe(TypeBuilder<ShopButton>& b) {
    b.Field("_uiSnapScroll", &ShopButton::_uiSnapScroll)
        .Field("_buttonImage", &ShopButton::_buttonImage)
        .EntryPoint("GoToPageByIndex", &ShopButton::GoToPageByIndex);
}
DEEPSHOT_REGISTER(ShopButton);
