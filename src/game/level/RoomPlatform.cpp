// Shape and spike selection of a pooled platform, and how the templates name their parts.
#include "game/level/RoomPlatform.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Level.h"
#include "game/debug/Debug.h"
#include "game/level/LevelController.h"

#include <array>

// SpikeStrips is indexed by the enum's value, so a new, removed or moved LedgeType needs the same
// change in the table; this check notices a changed count, not a changed order.
static_assert(engine::EnumCount<RoomPlatform::LedgeType>() == 17);

namespace {

using LedgeType = RoomPlatform::LedgeType;

// Spike strip of each value, in declaration order: 0 for the four-wide shapes, 1 for the
// three-wide, 2 for the two-wide; the one-wide nub has no room for spikes.
constexpr std::array<int32_t, 17> SpikeStrips = {
    0, 1, 1, 1, 2, RoomPlatform::NoSpikeStrip, 2, 1, 0, 1, 2, 0, 0, 0, 0, 0, 0};

// Spikes come on 30 % of platforms, or 70 % on a spikes level.
constexpr float SpikeRoll = 0.3f;

// Without a LevelController the answer is false, which leaves the ordinary spike odds in force.
bool OnSpikesLevel() {
    const LevelController* levels = LevelController::Instance();
    return levels != nullptr && levels->TheCurrentLevel().LevelType == Level::LevelType::Spikes;
}

} // namespace

// Ledge values index directly and floating ones start again from 0: Anchored_1x1 (5) gives 5,
// Floating_4x1 (11) gives 1. The same index therefore means different shapes on a ledge and on a
// floating platform.
int32_t RoomPlatform::ShapeIndex(LedgeType ledgeType) {
    const auto value = static_cast<int32_t>(ledgeType);
    return value < _AnchoredSubListLength ? value : value - _AnchoredSubListLength;
}

// The cast to size_t turns a negative value into a huge one, so the single comparison rejects both
// ends.
int32_t RoomPlatform::SpikeStripIndex(LedgeType ledgeType) {
    const auto value = static_cast<size_t>(ledgeType);
    return value < SpikeStrips.size() ? SpikeStrips[value] : NoSpikeStrip;
}

void RoomPlatform::Awake() {
    _previousIndex = 0;
    for (size_t i = 0; i < _ledgeObjectArray.size(); ++i) {
        Show(_ledgeObjectArray, static_cast<int32_t>(i), false);
    }
}

void RoomPlatform::Setup(LedgeType ledgeType) {
    // Hiding the last shape is enough because Setup shows one at a time. For a value without a
    // shape the platform stays blank and _previousIndex keeps its old value.
    Show(_ledgeObjectArray, _previousIndex, false);
    const int32_t index = ShapeIndex(ledgeType);
    if (index < 0 || static_cast<size_t>(index) >= _ledgeObjectArray.size()) {
        Debug::LogError("RoomPlatform - " + gameObject()->name() + " has no shape for " +
                        std::string(engine::EnumToName(ledgeType)));
    } else {
        Show(_ledgeObjectArray, index, true);
        _previousIndex = index;
    }
    // The strip shown last time is not remembered, so each one is hidden before the roll.
    for (size_t i = 0; i < _supportObjectArray.size(); ++i) {
        Show(_supportObjectArray, static_cast<int32_t>(i), false);
    }
    const float r = engine::Random::value();
    // One roll serves both cases: 0.5 gives spikes on a spikes level and none elsewhere, 0.2 the
    // reverse.
    const bool spikes = OnSpikesLevel() ? r > SpikeRoll : r <= SpikeRoll;
    if (spikes) {
        // NoSpikeStrip is -1, which Show ignores, so a nub that wins the roll still stays bare.
        Show(_supportObjectArray, SpikeStripIndex(ledgeType), true);
    }
}

void RoomPlatform::Show(const std::vector<engine::Ref<engine::GameObject>>& objects, int32_t index,
                        bool visible) {
    if (index < 0 || static_cast<size_t>(index) >= objects.size()) {
        return;
    }
    if (engine::GameObject* object = objects[static_cast<size_t>(index)].get()) {
        object->SetActive(visible);
    }
}

template <>
void engine::ComponentRegistration<RoomPlatform>::Describe(TypeBuilder<RoomPlatform>& b) {
    b.Field("_poolType", &RoomPlatform::_poolType)
        .Field("_ledgeObjectArray", &RoomPlatform::_ledgeObjectArray)
        .Field("_supportObjectArray", &RoomPlatform::_supportObjectArray);
}
DEEPSHOT_REGISTER(RoomPlatform);
