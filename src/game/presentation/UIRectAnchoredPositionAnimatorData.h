// One waypoint of a UIRectAnchoredPositionAnimator, and how the scene file spells it:
//   { "Position": "Page/Hand/Point1", "DelayUntilStart": 0, "Duration": 1, "EaseType": "Linear",
//     "ChangeImageOnStart": true, "Image": "Page/Hand", "SpriteOnStart": "Hand",
//     "ColorOnStart": "#FFFFFFFF" }
// Every key but Position may be left out and then keeps its default.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteField.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"

struct UIRectAnchoredPositionAnimatorData {
    // Its anchored position is where the walk goes; may be null (the step then only waits).
    engine::Ref<engine::RectTransform> Position;
    float DelayUntilStart = 0.0f; // seconds
    float Duration = 1.0f;        // seconds
    engine::Ease EaseType = engine::Ease::Linear;
    // Before the move, Image (null: the animator's own image) takes SpriteOnStart and ColorOnStart.
    bool ChangeImageOnStart = false;
    engine::Ref<engine::Image> Image;
    engine::Sprite SpriteOnStart;
    engine::Color ColorOnStart = engine::Color::white();
};

template <> struct engine::FieldIO<UIRectAnchoredPositionAnimatorData> {
    static void Read(const nlohmann::json& j, UIRectAnchoredPositionAnimatorData& out,
                     LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected a waypoint {\"Position\", \"DelayUntilStart\", \"Duration\", ...}");
        }
        const std::string base = ctx.key;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.key = base + "." + it.key();
            if (it.key() == "Position") {
                FieldIO<engine::Ref<engine::RectTransform>>::Read(*it, out.Position, ctx);
            } else if (it.key() == "DelayUntilStart") {
                FieldIO<float>::Read(*it, out.DelayUntilStart, ctx);
            } else if (it.key() == "Duration") {
                FieldIO<float>::Read(*it, out.Duration, ctx);
            } else if (it.key() == "EaseType") {
                FieldIO<engine::Ease>::Read(*it, out.EaseType, ctx);
            } else if (it.key() == "ChangeImageOnStart") {
                FieldIO<bool>::Read(*it, out.ChangeImageOnStart, ctx);
            } else if (it.key() == "Image") {
                FieldIO<engine::Ref<engine::Image>>::Read(*it, out.Image, ctx);
            } else if (it.key() == "SpriteOnStart") {
                FieldIO<engine::Sprite>::Read(*it, out.SpriteOnStart, ctx);
            } else if (it.key() == "ColorOnStart") {
                FieldIO<engine::Color>::Read(*it, out.ColorOnStart, ctx);
            } else {
                ctx.Fail("unknown key '" + it.key() + "' of a waypoint");
            }
        }
        ctx.key = base;
    }
    static void Remap(UIRectAnchoredPositionAnimatorData& data, const ObjectMap& map) {
        FieldIO<engine::Ref<engine::RectTransform>>::Remap(data.Position, map);
        FieldIO<engine::Ref<engine::Image>>::Remap(data.Image, map);
    }
};
