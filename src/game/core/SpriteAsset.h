// The sprite table (data/tables/sprites.json): sprites shared by several screens and objects,
// and one highlight colour. Sprites are named by their file in data/sprites/.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <string>

struct SpriteAsset {
    engine::Color ButtonColor = engine::Color::clear(); // progress bar, depth and shop highlight
    engine::Sprite HeartFilled;                         // any sprite may be null
    engine::Sprite HeartEmpty;
    engine::Sprite PurchaseSprite; // shop action button states
    engine::Sprite EquipSprite;
    engine::Sprite EquippedSprite;
    engine::Sprite MeleeEnemySprite;  // chasing bat
    engine::Sprite RangedEnemySprite; // shooting bat

    // Reads the text of a table file; sprites come through engine::SpriteLibrary. Throws
    // engine::DataError.
    static SpriteAsset Parse(const std::string& text, const std::string& file);
};
