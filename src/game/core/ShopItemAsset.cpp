// Reading and checking the gun table.
#include "game/core/ShopItemAsset.h"

#include "engine/render/SpriteField.h"
#include "game/core/TableReader.h"

// Loads the guns of the shop and refuses values that later arithmetic could not bear. TableFields
// ties the keys to the record's fields, for what the shop shows as well as for how the gun fires.
// Parse reads the text, then checks the first gun's presence and the clip and reload time of each
// gun; Find gives access by shop item.
template <> struct TableFields<ShopItemData> {
    template <class V> static void Visit(V&& v, ShopItemData& r) {
        v("Title", r.Title);
        v("Sprite", r.Sprite);
        v("ConceptDescription", r.ConceptDescription);
        v("Price", r.Price);
        v("ClipSize", r.ClipSize);
        v("KnockbackPerShot", r.KnockbackPerShot);
        v("TimeBetweenShots", r.TimeBetweenShots);
        v("BurstSize", r.BurstSize);
        v("TimeBetweenBursts", r.TimeBetweenBursts);
        v("ReloadTime", r.ReloadTime);
        v("GunReloadType", r.GunReloadType);
        v("DamagePerBullet", r.DamagePerBullet);
    }
};

template <> struct TableFields<ShopItemAsset> {
    template <class V> static void Visit(V&& v, ShopItemAsset& r) {
        v("ShopItemDictionary", r.ShopItemDictionary);
    }
};

// Points into this table, so the record is good only as long as the table lives.
const ShopItemData* ShopItemAsset::Find(UIShop::ShopItemType type) const {
    auto it = ShopItemDictionary.find(type);
    return it == ShopItemDictionary.end() ? nullptr : &it->second;
}

ShopItemAsset ShopItemAsset::Parse(const std::string& text, const std::string& file) {
    ShopItemAsset table = TableReader::ReadText<ShopItemAsset>(text, file);
    const std::string field = "ShopItemDictionary";
    // Just this one gun is required; other items may be missing from the table, and Find answers
    // null for them.
    TableReader::Require(table.ShopItemDictionary, UIShop::ShopItemType::ShopItem1, file, field,
                         "missing: the first gun is owned and equipped from the start");
    for (const auto& [type, gun] : table.ShopItemDictionary) {
        const std::string key = TableReader::EntryKey(field, type);
        // The clip and reload bars divide by these.
        if (gun.ClipSize < 1) {
            throw engine::DataError(file, key + ".ClipSize", "a gun needs at least one shot");
        }
        // Written as a negated "more than" so that NaN is refused along with 0 and negative times;
        // a plain "<= 0" would let NaN through.
        if (!(gun.ReloadTime > 0.0f)) {
            throw engine::DataError(file, key + ".ReloadTime", "must be more than 0 seconds");
        }
    }
    return table;
}
