// The seven data tables, loaded together and shared read-only by everyone who reads them.
#pragma once

#include "game/core/AttributeAsset.h"
#include "game/core/AudioAsset.h"
#include "game/core/LevelAsset.h"
#include "game/core/MissionAsset.h"
#include "game/core/RoomAsset.h"
#include "game/core/ShopItemAsset.h"
#include "game/core/SpriteAsset.h"

struct AssetTables {
    ::AudioAsset AudioAsset;
    ::MissionAsset MissionAsset;
    ::ShopItemAsset ShopItemAsset;
    ::SpriteAsset SpriteAsset;
    ::RoomAsset RoomAsset;
    ::AttributeAsset AttributeAsset;
    ::LevelAsset LevelAsset;
};
