// A record of the gun table: what the shop shows of a gun and how it fires in play.
// Plain data; the defaults are those of a new entry.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

struct ShopItemData {
    enum class ReloadType : int32_t {
        Single, // one shot back per ReloadTime
        Clip,   // the whole clip back after one ReloadTime
    };

    std::string Title;
    engine::Sprite Sprite; // may be null
    std::string ConceptDescription;
    int32_t Price = 0; // coins
    int32_t ClipSize = 4;
    float KnockbackPerShot = 3.0f;
    float TimeBetweenShots = 1.0f; // seconds
    int32_t BurstSize = 0;
    float TimeBetweenBursts = 0.0f; // seconds
    float ReloadTime = 2.0f;        // seconds
    ReloadType GunReloadType = ReloadType::Single;
    float DamagePerBullet = 1.0f;
};

DEEPSHOT_ENUM_NAMES(ShopItemData::ReloadType, {ShopItemData::ReloadType::Single, "Single"},
                    {ShopItemData::ReloadType::Clip, "Clip"});
