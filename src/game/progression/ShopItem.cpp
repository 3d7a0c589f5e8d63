// A shop page's texts and pictures from the gun table and its action button's three states.
#include "game/progression/ShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/progression/UIShop.h"
#include "game/save/SaveGameController.h"

#include <string>

// A page takes its gun from its sibling index, read once in Awake, so the page order must match
// the gun table. UpdateDisplay fills in what comes from the table, while UpdateItemInfoDisplay
// derives the button's state from the save record and has to be called again when ownership or the
// equipped gun changes. A press is only handed to UIShop; this class does not alter the record
// itself.
void ShopItem::Awake() {
    _index = transform()->GetSiblingIndex();
    // The button sits under the page, so its press is routed here rather than by a binding,
    // which would reach the first page of the scene.
    if (engine::Button* button = _interactButton.get()) {
        button->onClick().AddListener([this] { InteractItem(); });
    }
}

void ShopItem::UpdateDisplay() {
    const AssetController* assets = AssetController::Instance();
    const ShopItemData* gun =
        assets != nullptr ? assets->ShopItemAsset().Find(static_cast<UIShop::ShopItemType>(_index))
                          : nullptr;
    // Without a table entry the page keeps the texts and picture it already has.
    if (gun == nullptr) {
        return;
    }
    if (engine::Text* title = _titleText.get()) {
        title->set_text(gun->Title);
    }
    if (engine::Image* image = _itemImage.get()) {
        image->set_sprite(gun->Sprite);
    }
    if (engine::Text* info = _itemInfoText.get()) {
        info->set_text(gun->ConceptDescription);
    }
    if (engine::Text* price = _priceText.get()) {
        price->set_text(std::to_string(gun->Price));
    }
}

void ShopItem::UpdateItemInfoDisplay() {
    SaveGameController* save = SaveGameController::Instance();
    const AssetController* assets = AssetController::Instance();
    // The index comes from the scene's hierarchy, so it is checked against the array size before
    // it selects an element of the ownership array.
    if (save == nullptr || _index < 0 ||
        static_cast<size_t>(_index) >= SaveGameData::ShopItemCount) {
        return;
    }
    const SaveGameData& data = save->SaveGameData();
    const bool owned = data.OwnShopItemArray[static_cast<size_t>(_index)];
    // Ownership is part of the test, so a gun that is recorded as equipped but not owned is still
    // shown for sale.
    const bool equipped =
        owned && data.CurrentEquippedShopItem == static_cast<UIShop::ShopItemType>(_index);
    engine::Text* price = _priceText.get();
    // The whole price area is switched through the text's parent. It and the description
    // alternate: the price shows until the gun is owned, the description afterwards.
    if (price != nullptr && price->transform()->parent() != nullptr) {
        price->transform()->parent()->gameObject()->SetActive(!owned);
    }
    if (engine::Text* info = _itemInfoText.get()) {
        info->gameObject()->SetActive(owned);
    }
    if (engine::Button* button = _interactButton.get()) {
        // Only the equipped gun's button is disabled; a gun for sale and one owned but not
        // equipped can both be pressed.
        button->set_interactable(!equipped);
    }
    if (engine::Image* image = _interactImage.get(); image != nullptr && assets != nullptr) {
        const SpriteAsset& sprites = assets->SpriteAsset();
        // Ownership is decided first, then equipped or not. The label below follows the same
        // order, so picture and text agree.
        image->set_sprite(!owned ? sprites.PurchaseSprite
                                 : (equipped ? sprites.EquippedSprite : sprites.EquipSprite));
    }
    if (engine::Text* label = _interactText.get()) {
        label->set_text(!owned ? _tapToPurchaseConstant
                               : (equipped ? _equippedConstant : _tapToEquipConstant));
    }
}

void ShopItem::InteractItem() {
    if (UIShop* shop = UIShop::Instance()) {
        shop->InteractItem(_index);
    }
}

template <> void engine::ComponentRegistration<ShopItem>::Describe(TypeBuilder<ShopItem>& b) {
    b.Field("_interactButton", &ShopItem::_interactButton)
        .Field("_titleText", &ShopItem::_titleText)
        .Field("_itemImage", &ShopItem::_itemImage)
        .Field("_interactImage", &ShopItem::_interactImage)
        .Field("_priceText", &ShopItem::_priceText)
        .Field("_itemInfoText", &ShopItem::_itemInfoText)
        .Field("_interactText", &ShopItem::_interactText)
        .EntryPoint("InteractItem", &ShopItem::InteractItem);
}
DEEPSHOT_REGISTER(ShopItem);
