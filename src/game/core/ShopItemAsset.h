// The gun table (data/tables/guns.json): one ShopItemData record for each gun of the shop.
#pragma once

#include "game/core/ShopItemData.h"
#include "game/progression/UIShop.h"

#include <map>
#include <string>

struct ShopItemAsset {
    std::map<UIShop::ShopItemType, ShopItemData> ShopItemDictionary;

    // The gun of that item; null when the table lacks it.
    const ShopItemData* Find(UIShop::ShopItemType type) const;

    // Reads and checks the text of a table file (file names it in messages): the first gun
    // (equipped at the start) present, and every gun able to fire and reload. Throws
    // engine::DataError.
    static ShopItemAsset Parse(const std::string& text, const std::string& file);
};
