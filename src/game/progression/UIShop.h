// The gun shop screen: one page per gun in a snap pager, jump buttons to each page, buying with
// coins and equipping an owned gun. Shop item keys ShopItem1 to ShopItem50 (values 0 to 49) key
// the gun table, the save arrays and the pages.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/ui/UIScreen.h"

#include <cstdint>
#include <vector>

class ShopButton;
class ShopItem;
class UISnapScroll;

class UIShop : public UIScreen, public Singleton<UIShop> {
    DEEPSHOT_REFLECT(UIShop);

public:
    // Seconds the coin counter takes to count down a purchase.
    static constexpr float PurchaseCountSeconds = 0.2f;

    // Panel animator, the items and jump buttons under their holders, the report's "shop".
    void Awake() override;
    // The pager back on its first page.
    void Start() override;
    // Lights the jump button of the page the pager is on, when that page changes.
    void Update() override;

    // Screen contract, then every item refreshed and the equipped gun put on the character.
    void Display(bool displayUIBackground) override;
    // Screen contract, then the pager back on its first page.
    void Hide(bool hideUIBackground) override;
    // Plays the reload sound and puts the equipped gun's picture on the character.
    void EquipShopItem();
    // Buys gun index when it is for sale (the failed-purchase message when coins are short),
    // equips it when owned; nothing when it is already equipped.
    void InteractItem(int32_t index);
    void UpdateAllDisplay();
    void UpdateItemInfoDisplay();

    const std::vector<engine::Ref<ShopItem>>& Items() const { return _shopItemArray; }
    const std::vector<engine::Ref<ShopButton>>& Buttons() const { return _shopButtonArray; }
    // May be null (not in the scene).
    UISnapScroll* SnapScroll() const { return _uiSnapScroll.get(); }
    // Opened from the HUD: its back action returns there, even after a dialog over the shop
    // (which pops and so changes the controller's PreviouslyUsedUI).
    bool OpenedFromGame() const { return _openedFromGame; }
    // Coins spent in the shop since the program started.
    int64_t CoinsSpent() const { return _coinsSpent; }

    // The value indexes the save arrays and is the item's page in the shop.
    enum class ShopItemType : int32_t {
        ShopItem1,
        ShopItem2,
        ShopItem3,
        ShopItem4,
        ShopItem5,
        ShopItem6,
        ShopItem7,
        ShopItem8,
        ShopItem9,
        ShopItem10,
        ShopItem11,
        ShopItem12,
        ShopItem13,
        ShopItem14,
        ShopItem15,
        ShopItem16,
        ShopItem17,
        ShopItem18,
        ShopItem19,
        ShopItem20,
        ShopItem21,
        ShopItem22,
        ShopItem23,
        ShopItem24,
        ShopItem25,
        ShopItem26,
        ShopItem27,
        ShopItem28,
        ShopItem29,
        ShopItem30,
        ShopItem31,
        ShopItem32,
        ShopItem33,
        ShopItem34,
        ShopItem35,
        ShopItem36,
        ShopItem37,
        ShopItem38,
        ShopItem39,
        ShopItem40,
        ShopItem41,
        ShopItem42,
        ShopItem43,
        ShopItem44,
        ShopItem45,
        ShopItem46,
        ShopItem47,
        ShopItem48,
        ShopItem49,
        ShopItem50,
    };

private:
    void ResetContainer();
    void ShowCoins();

    engine::Ref<engine::Transform> _shopItemContainerTransform;
    // Additions to the screen: the pager, the jump buttons' parent and the coins owned.
    engine::Ref<UISnapScroll> _uiSnapScroll;
    engine::Ref<engine::Transform> _shopButtonContainerTransform;
    engine::Ref<engine::Text> _coinText;

    // Found at creation, in hierarchy order.
    std::vector<engine::Ref<ShopItem>> _shopItemArray;
    std::vector<engine::Ref<ShopButton>> _shopButtonArray;
    int32_t _selectedPage = -1;
    bool _openedFromGame = false;
    int64_t _coinsSpent = 0;
};

DEEPSHOT_ENUM_NAMES(
    UIShop::ShopItemType, {UIShop::ShopItemType::ShopItem1, "ShopItem1"},
    {UIShop::ShopItemType::ShopItem2, "ShopItem2"}, {UIShop::ShopItemType::ShopItem3, "ShopItem3"},
    {UIShop::ShopItemType::ShopItem4, "ShopItem4"}, {UIShop::ShopItemType::ShopItem5, "ShopItem5"},
    {UIShop::ShopItemType::ShopItem6, "ShopItem6"}, {UIShop::ShopItemType::ShopItem7, "ShopItem7"},
    {UIShop::ShopItemType::ShopItem8, "ShopItem8"}, {UIShop::ShopItemType::ShopItem9, "ShopItem9"},
    {UIShop::ShopItemType::ShopItem10, "ShopItem10"},
    {UIShop::ShopItemType::ShopItem11, "ShopItem11"},
    {UIShop::ShopItemType::ShopItem12, "ShopItem12"},
    {UIShop::ShopItemType::ShopItem13, "ShopItem13"},
    {UIShop::ShopItemType::ShopItem14, "ShopItem14"},
    {UIShop::ShopItemType::ShopItem15, "ShopItem15"},
    {UIShop::ShopItemType::ShopItem16, "ShopItem16"},
    {UIShop::ShopItemType::ShopItem17, "ShopItem17"},
    {UIShop::ShopItemType::ShopItem18, "ShopItem18"},
    {UIShop::ShopItemType::ShopItem19, "ShopItem19"},
    {UIShop::ShopItemType::ShopItem20, "ShopItem20"},
    {UIShop::ShopItemType::ShopItem21, "ShopItem21"},
    {UIShop::ShopItemType::ShopItem22, "ShopItem22"},
    {UIShop::ShopItemType::ShopItem23, "ShopItem23"},
    {UIShop::ShopItemType::ShopItem24, "ShopItem24"},
    {UIShop::ShopItemType::ShopItem25, "ShopItem25"},
    {UIShop::ShopItemType::ShopItem26, "ShopItem26"},
    {UIShop::ShopItemType::ShopItem27, "ShopItem27"},
    {UIShop::ShopItemType::ShopItem28, "ShopItem28"},
    {UIShop::ShopItemType::ShopItem29, "ShopItem29"},
    {UIShop::ShopItemType::ShopItem30, "ShopItem30"},
    {UIShop::ShopItemType::ShopItem31, "ShopItem31"},
    {UIShop::ShopItemType::ShopItem32, "ShopItem32"},
    {UIShop::ShopItemType::ShopItem33, "ShopItem33"},
    {UIShop::ShopItemType::ShopItem34, "ShopItem34"},
    {UIShop::ShopItemType::ShopItem35, "ShopItem35"},
    {UIShop::ShopItemType::ShopItem36, "ShopItem36"},
    {UIShop::ShopItemType::ShopItem37, "ShopItem37"},
    {UIShop::ShopItemType::ShopItem38, "ShopItem38"},
    {UIShop::ShopItemType::ShopItem39, "ShopItem39"},
    {UIShop::ShopItemType::ShopItem40, "ShopItem40"},
    {UIShop::ShopItemType::ShopItem41, "ShopItem41"},
    {UIShop::ShopItemType::ShopItem42, "ShopItem42"},
    {UIShop::ShopItemType::ShopItem43, "ShopItem43"},
    {UIShop::ShopItemType::ShopItem44, "ShopItem44"},
    {UIShop::ShopItemType::ShopItem45, "ShopItem45"},
    {UIShop::ShopItemType::ShopItem46, "ShopItem46"},
    {UIShop::ShopItemType::ShopItem47, "ShopItem47"},
    {UIShop::ShopItemType::ShopItem48, "ShopItem48"},
    {UIShop::ShopItemType::ShopItem49, "ShopItem49"},
    {UIShop::ShopItemType::ShopItem50, "ShopItem50"});
