// Reading the sprite table.
#include "game/core/SpriteAsset.h"

#include "engine/render/SpriteField.h"
#include "game/core/TableReader.h"

// Fills a single record of shared sprites and colours from the table text. There is no map of
// entries here: the keys stand directly for the fields, and Parse returns what TableReader read
// without further checks of its own.
template <> struct TableFields<SpriteAsset> {
    template <class V> static void Visit(V&& v, SpriteAsset& r) {
        v("ButtonColor", r.ButtonColor);
        v("HeartFilled", r.HeartFilled);
        v("HeartEmpty", r.HeartEmpty);
        v("PurchaseSprite", r.PurchaseSprite);
        v("EquipSprite", r.EquipSprite);
        v("EquippedSprite", r.EquippedSprite);
        v("MeleeEnemySprite", r.MeleeEnemySprite);
        v("RangedEnemySprite", r.RangedEnemySprite);
    }
};

SpriteAsset SpriteAsset::Parse(const std::string& text, const std::string& file) {
    return TableReader::ReadText<SpriteAsset>(text, file);
}
