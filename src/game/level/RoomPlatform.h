// A pooled ledge or floating platform: the shape kinds (ten ledge shapes, values 0-9, and seven
// floating ones, values 10-16) and the component that shows one shape and, by chance, spikes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/presentation/PoolController.h"

#include <cstdint>
#include <vector>

class RoomPlatform : public engine::Component {
    DEEPSHOT_REFLECT(RoomPlatform);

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

    // Number of ledge shapes; floating values index the shape array from 0 (value - 10).
    static constexpr int32_t _AnchoredSubListLength = 10;
    static constexpr int32_t NoSpikeStrip = -1;

    // Index in the platform's shape array of the shape a value shows.
    static int32_t ShapeIndex(LedgeType ledgeType);
    // Spike strip a value carries (0 widest, 1 three-wide, 2 two-wide), or NoSpikeStrip.
    static int32_t SpikeStripIndex(LedgeType ledgeType);

    // Hides every shape; the first Setup then shows one.
    void Awake() override;
    // Shows the shape of ledgeType and rolls its spikes (one roll, always drawn).
    void Setup(LedgeType ledgeType);
    // The pool the platform goes back to.
    PoolController::PoolType PoolType() const { return _poolType; }

private:
    static void Show(const std::vector<engine::Ref<engine::GameObject>>& objects, int32_t index,
                     bool visible);

    PoolController::PoolType _poolType = PoolController::PoolType::PlatformFloating;
    std::vector<engine::Ref<engine::GameObject>> _ledgeObjectArray;
    std::vector<engine::Ref<engine::GameObject>> _supportObjectArray;
    int32_t _previousIndex = 0;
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
