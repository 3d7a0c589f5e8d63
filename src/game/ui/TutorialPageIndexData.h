// The look of one tutorial page indicator, and how the scene file spells it:
//   { "Sprite": "TutorialDot", "Color": "#FFFFFFFF", "Scale": [1, 1] }
// Every key may be left out and then keeps its default.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteField.h"
#include "engine/scene/ComponentRegistry.h"

struct TutorialPageIndexData {
    engine::Sprite Sprite;
    engine::Color Color = engine::Color::white();
    engine::Vector2 Scale{1.0f, 1.0f};
};

template <> struct engine::FieldIO<TutorialPageIndexData> {
    static void Read(const nlohmann::json& j, TutorialPageIndexData& out, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected an indicator style {\"Sprite\", \"Color\", \"Scale\"}");
        }
        const std::string base = ctx.key;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.key = base + "." + it.key();
            if (it.key() == "Sprite") {
                FieldIO<engine::Sprite>::Read(*it, out.Sprite, ctx);
            } else if (it.key() == "Color") {
                FieldIO<engine::Color>::Read(*it, out.Color, ctx);
            } else if (it.key() == "Scale") {
                FieldIO<engine::Vector2>::Read(*it, out.Scale, ctx);
            } else {
                ctx.Fail("unknown key '" + it.key() + "' of an indicator style");
            }
        }
        ctx.key = base;
    }
    static void Remap(TutorialPageIndexData&, const ObjectMap&) {}
};
