// The state of the character's gun and of its shield, one type for both; PlayerController names
// it PlayerController::WeaponState, the gun and the shield hold it.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

// The shield never uses CustomSubState; the gun is in it while it fires a burst.
enum class WeaponState : int32_t { Recharging, Ready, Active, CustomSubState };

DEEPSHOT_ENUM_NAMES(WeaponState, {WeaponState::Recharging, "Recharging"},
                    {WeaponState::Ready, "Ready"}, {WeaponState::Active, "Active"},
                    {WeaponState::CustomSubState, "CustomSubState"});
