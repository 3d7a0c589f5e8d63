// The shop screen: showing and refreshing its pages, buying and equipping, the selected jump
// button, and the report's "shop" (guns owned, the one equipped, coins spent).
#include "game/progression/UIShop.h"

#include "engine/core/GameObject.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioController.h"
#include "game/progression/ShopButton.h"
#include "game/progression/ShopItem.h"
#include "game/progression/UISnapScroll.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <string>

namespace {

// Runs the gun shop over the save record: ownership, the equipped gun and the coins live there,
// while the shop keeps only the lit page, how it was opened and a running total of coins spent.
// InteractItem changes the record first and refreshes the item pages and coin label afterwards, so
// the display is redrawn from saved state. Update follows the pager's current page to move the
// highlight between jump buttons. The report reads the same record, and analytics events are
// dropped when there is no analytics controller.
void Event(const char* name) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent(name);
    }
}

// Gives a null value when there is no save record. The loop index becomes the enum key, so slot 0
// is reported as ShopItem1 and slot 4 as ShopItem5.
nlohmann::ordered_json ShopReport() {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return nullptr;
    }
    const SaveGameData& data = save->SaveGameData();
    nlohmann::ordered_json owned = nlohmann::ordered_json::array();
    for (size_t i = 0; i < data.OwnShopItemArray.size(); ++i) {
        if (data.OwnShopItemArray[i]) {
            owned.push_back(std::string(engine::EnumToName(static_cast<UIShop::ShopItemType>(i))));
        }
    }
    const UIShop* shop = UIShop::Instance();
    return {{"owned", owned},
            {"equipped", std::string(engine::EnumToName(data.CurrentEquippedShopItem))},
            {"coinsSpent", shop != nullptr ? shop->CoinsSpent() : 0}};
}

} // namespace

// Gathers items and jump buttons from separate holders; a holder that is not set leaves its list
// empty, and the loops over that list then do nothing.
void UIShop::Awake() {
    UIScreen::Awake();
    TakeInstanceIfEmpty(this);
    if (engine::Transform* items = _shopItemContainerTransform.get()) {
        std::vector<ShopItem*> found;
        items->gameObject()->GetComponentsInChildren<ShopItem>(found, true);
        _shopItemArray.assign(found.begin(), found.end());
    }
    if (engine::Transform* buttons = _shopButtonContainerTransform.get()) {
        std::vector<ShopButton*> found;
        buttons->gameObject()->GetComponentsInChildren<ShopButton>(found, true);
        _shopButtonArray.assign(found.begin(), found.end());
    }
    // Only the shop holding the singleton instance registers the report, which reads its total
    // through that instance.
    if (Instance() == this) {
        engine::RunReport::SetProvider("shop", ShopReport);
    }
}

// ShowPage needs the page positions that UISnapScroll::Awake computes; with none it only logs a
// warning.
void UIShop::Start() {
    ResetContainer();
}

void UIShop::Update() {
    const UISnapScroll* scroll = _uiSnapScroll.get();
    // _selectedPage starts at -1, so the first pass with a pager on page 0 counts as a change and
    // lights button 0.
    if (scroll == nullptr || scroll->CurrentPage() == _selectedPage) {
        return;
    }
    const int32_t page = scroll->CurrentPage();
    for (const engine::Ref<ShopButton>& ref : _shopButtonArray) {
        ShopButton* button = ref.get();
        // Only the two buttons involved are touched: going from page 2 to page 5 unlights button 2
        // and lights button 5. The pager changes its current page when a glide starts, so the
        // light moves before the page arrives.
        if (button != nullptr && (button->Index() == page || button->Index() == _selectedPage)) {
            button->SetButtonAsSelected(button->Index() == page);
        }
    }
    _selectedPage = page;
}

void UIShop::Display(bool displayUIBackground) {
    // The HUD has just been popped when the shop opens over a run.
    const UIController* ui = UIController::Instance();
    _openedFromGame = ui != nullptr && ui->PreviouslyUsedUI() == UIController::UIType::Game;
    UIScreen::Display(displayUIBackground);
    // This ends in EquipShopItem, so opening the shop also plays the reload sound.
    UpdateAllDisplay();
    Event("UIShop");
}

void UIShop::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    ResetContainer();
}

// Uses ShowPage because it makes no click sound. Without a pager the item holder simply returns to
// its local origin.
void UIShop::ResetContainer() {
    // The container's own origin centres the middle of the row of pages, between two guns: it
    // goes back to its first page instead.
    if (UISnapScroll* scroll = _uiSnapScroll.get()) {
        scroll->ShowPage(0);
    } else if (engine::Transform* items = _shopItemContainerTransform.get()) {
        items->set_localPosition({0.0f, 0.0f, 0.0f});
    }
}

// Items inactive in the hierarchy are skipped and stay as they were until a later refresh finds
// them active.
void UIShop::UpdateAllDisplay() {
    for (const engine::Ref<ShopItem>& ref : _shopItemArray) {
        ShopItem* item = ref.get();
        if (item != nullptr && item->gameObject()->activeInHierarchy()) {
            item->UpdateDisplay();
            item->UpdateItemInfoDisplay();
        }
    }
    ShowCoins();
    EquipShopItem();
}

// The lighter refresh used after a purchase: item info and coins, without the reload sound or
// touching the character.
void UIShop::UpdateItemInfoDisplay() {
    for (const engine::Ref<ShopItem>& ref : _shopItemArray) {
        ShopItem* item = ref.get();
        if (item != nullptr && item->gameObject()->activeInHierarchy()) {
            item->UpdateItemInfoDisplay();
        }
    }
    ShowCoins();
}

void UIShop::ShowCoins() {
    engine::Text* label = _coinText.get();
    SaveGameController* save = SaveGameController::Instance();
    if (label != nullptr && save != nullptr) {
        label->set_text(GameController::NumberToStringCommaNumber(save->SaveGameData().Coin));
    }
}

// No gun type is passed on, so InteractItem stores the new choice in the record before calling
// this.
void UIShop::EquipShopItem() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::Reload);
    }
    if (PlayerController* player = PlayerController::Instance()) {
        player->EquipShopItem();
    }
}

// One call does one thing: the first on an unowned gun buys it without equipping it, and a second
// call on the same gun equips it.
void UIShop::InteractItem(int32_t index) {
    SaveGameController* save = SaveGameController::Instance();
    const AssetController* assets = AssetController::Instance();
    // The index is checked before it is used as both an enum value and an array slot.
    if (save == nullptr || assets == nullptr || index < 0 ||
        static_cast<size_t>(index) >= SaveGameData::ShopItemCount) {
        return;
    }
    SaveGameData& data = save->SaveGameData();
    const auto type = static_cast<ShopItemType>(index);
    const size_t slot = static_cast<size_t>(index);
    if (!data.OwnShopItemArray[slot]) {
        const ShopItemData* gun = assets->ShopItemAsset().Find(type);
        if (gun == nullptr) {
            return;
        }
        // Having exactly the price is enough: 500 coins buy a gun costing 500, while 499 bring up
        // the message and change nothing.
        if (data.Coin < gun->Price) {
            engine::ComponentRegistry::InvokeEntryPoint("UIInfo.FailedShopItemPurchase");
            return;
        }
        // Owned before the coins go, so that the one save RemoveCoin makes carries both.
        data.OwnShopItemArray[slot] = true;
        if (GameController* game = GameController::Instance()) {
            game->RemoveCoin(gun->Price, PurchaseCountSeconds);
        } else {
            // Without a game controller the deduction and the save are done here, so the purchase
            // is still stored.
            data.Coin -= gun->Price;
            save->SaveGame();
        }
        _coinsSpent += gun->Price;
        UpdateItemInfoDisplay();
        // The count already includes the gun just bought: going from one owned to two sends the
        // single event, from two to three the multiple one.
        const auto owned =
            std::count(data.OwnShopItemArray.begin(), data.OwnShopItemArray.end(), true);
        Event(owned >= 3 ? "UIShopItemMultipleBought" : "UIShopItemBought");
        return;
    }
    if (data.CurrentEquippedShopItem == type) {
        return;
    }
    // The choice is saved before the item pages and the character are refreshed from it.
    data.CurrentEquippedShopItem = type;
    save->SaveGame();
    UpdateItemInfoDisplay();
    EquipShopItem();
}

// The strings are the names these members are bound under, so renaming a member does not rename
// its binding.
template <> void engine::ComponentRegistration<UIShop>::Describe(TypeBuilder<UIShop>& b) {
    b.Field("_shopItemContainerTransform", &UIShop::_shopItemContainerTransform)
        .Field("_uiSnapScroll", &UIShop::_uiSnapScroll)
        .Field("_shopButtonContainerTransform", &UIShop::_shopButtonContainerTransform)
        .Field("_coinText", &UIShop::_coinText)
        .EntryPoint("EquipShopItem", &UIShop::EquipShopItem)
        .EntryPoint("UpdateAllDisplay", &UIShop::UpdateAllDisplay)
        .EntryPoint("UpdateItemInfoDisplay", &UIShop::UpdateItemInfoDisplay);
}
DEEPSHOT_REGISTER(UIShop);
