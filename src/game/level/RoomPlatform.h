// Platform shapes: ten ledge shapes (values 0-9) and seven floating ones (values 10-16).
// Only the enumeration lives here yet; the RoomPlatform component is completed with the rooms.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

class RoomPlatform {
public:
    enum class LedgeType : int32_t {
        Anchored_4x3,
        Anchored_3x3,
        Anchored_3x2,
        Anchored_3x1,
        Anchored_2x1,
        Anchored_1x1,
        Special_3x3half,
        Special_4x3half,
        Special_4xDown,
        Special_4xUp,
        Floating_2x1,
        Floating_4x1,
        Floating_4x2,
        Floating_4x3,
        Floating_4x4,
        Special_4xm2,
        Special_4xm1,
    };
};

DEEPSHOT_ENUM_NAMES(RoomPlatform::LedgeType,
                    {RoomPlatform::LedgeType::Anchored_4x3, "Anchored_4x3"},
                    {RoomPlatform::LedgeType::Anchored_3x3, "Anchored_3x3"},
                    {RoomPlatform::LedgeType::Anchored_3x2, "Anchored_3x2"},
                    {RoomPlatform::LedgeType::Anchored_3x1, "Anchored_3x1"},
                    {RoomPlatform::LedgeType::Anchored_2x1, "Anchored_2x1"},
                    {RoomPlatform::LedgeType::Anchored_1x1, "Anchored_1x1"},
                    {RoomPlatform::LedgeType::Special_3x3half, "Special_3x3half"},
                    {RoomPlatform::LedgeType::Special_4x3half, "Special_4x3half"},
                    {RoomPlatform::LedgeType::Special_4xDown, "Special_4xDown"},
                    {RoomPlatform::LedgeType::Special_4xUp, "Special_4xUp"},
                    {RoomPlatform::LedgeType::Floating_2x1, "Floating_2x1"},
                    {RoomPlatform::LedgeType::Floating_4x1, "Floating_4x1"},
                    {RoomPlatform::LedgeType::Floating_4x2, "Floating_4x2"},
                    {RoomPlatform::LedgeType::Floating_4x3, "Floating_4x3"},
                    {RoomPlatform::LedgeType::Floating_4x4, "Floating_4x4"},
                    {RoomPlatform::LedgeType::Special_4xm2, "Special_4xm2"},
                    {RoomPlatform::LedgeType::Special_4xm1, "Special_4xm1"});
