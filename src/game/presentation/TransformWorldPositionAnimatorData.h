// One waypoint of a TransformWorldPositionAnimator, and how the scene file spells it:
//   { "Position": "Path/Point1", "DelayUntilStart": 0, "Duration": 1, "EaseType": "Linear" }
// Every key but Position may be left out and then keeps its default.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Ease.h"

struct TransformWorldPositionAnimatorData {
    // Its local position is where the walk goes; may be null (the step then only waits).
    engine::Ref<engine::Transform> Position;
    float DelayUntilStart = 0.0f; // seconds
    float Duration = 1.0f;        // seconds
    engine::Ease EaseType = engine::Ease::Linear;
};

template <> struct engine::FieldIO<TransformWorldPositionAnimatorData> {
    static void Read(const nlohmann::json& j, TransformWorldPositionAnimatorData& out,
                     LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected a waypoint {\"Position\", \"DelayUntilStart\", \"Duration\", "
                     "\"EaseType\"}");
        }
        const std::string base = ctx.key;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.key = base + "." + it.key();
            if (it.key() == "Position") {
                FieldIO<engine::Ref<engine::Transform>>::Read(*it, out.Position, ctx);
            } else if (it.key() == "DelayUntilStart") {
                FieldIO<float>::Read(*it, out.DelayUntilStart, ctx);
            } else if (it.key() == "Duration") {
                FieldIO<float>::Read(*it, out.Duration, ctx);
            } else if (it.key() == "EaseType") {
                FieldIO<engine::Ease>::Read(*it, out.EaseType, ctx);
            } else {
                ctx.Fail("unknown key '" + it.key() + "' of a waypoint");
            }
        }
        ctx.key = base;
    }
    static void Remap(TransformWorldPositionAnimatorData& data, const ObjectMap& map) {
        FieldIO<engine::Ref<engine::Transform>>::Remap(data.Position, map);
    }
};
