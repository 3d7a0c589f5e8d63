// One page of the shop: a gun's name, picture, description and price, and the action button
// that buys it, equips it or shows it equipped. The page's sibling index is its gun.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>

class ShopItem : public engine::Component {
    DEEPSHOT_REFLECT(ShopItem);

public:
    static constexpr const char* _tapToPurchaseConstant = "TAP TO PURCHASE";
    static constexpr const char* _tapToEquipConstant = "TAP TO EQUIP";
    static constexpr const char* _equippedConstant = "EQUIPPED";

    // Stores the sibling index and answers the action button.
    void Awake() override;

    // Title, picture, description and price of gun _index.
    void UpdateDisplay();
    // The action button's state: for sale, owned, or equipped.
    void UpdateItemInfoDisplay();
    // Buys or equips through the shop.
    void InteractItem();

    int32_t Index() const { return _index; }
    // May be null (not set in the scene).
    engine::Button* InteractButton() const { return _interactButton.get(); }
    engine::Text* StateText() const { return _interactText.get(); }

private:
    engine::Ref<engine::Button> _interactButton;
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::Image> _interactImage;
    engine::Ref<engine::Text> _priceText; // its parent is the price area
    engine::Ref<engine::Text> _itemInfoText;
    // The action button's label: one of the three constants.
    engine::Ref<engine::Text> _interactText;
    int32_t _index = 0;
};
