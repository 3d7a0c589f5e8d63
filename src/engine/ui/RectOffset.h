// Padding inside a rectangle, in canvas units: scene files write {"left": 8, "top": 4, ...}
// (missing sides are 0) or one number for all four sides.
#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Holds four side widths, which layout groups use as padding sums per axis, and reads them from
// JSON through the FieldIO specialization.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

template <> struct FieldIO<RectOffset> {
    static void Read(const nlohmann::json& j, RectOffset& out, LoadContext& ctx) {
        if (j.is_number()) {
            float all = j.get<float>();
            out = {all, all, all, all};
            return;
        }
        if (!j.is_object()) {
            ctx.Fail("expected a number or {\"left\", \"right\", \"top\", \"bottom\"}");
        }
        // Clears earlier values, so a side left out of the object becomes 0 instead of keeping
        // what it had.
        out = {};
        // The key is extended for each side, so a failure under "padding" is reported as
        // "padding.left", and it is put back after the loop for the caller.
        std::string base = ctx.key;
        for (const auto& [side, value] : j.items()) {
            ctx.key = base + "." + side;
            float* target = side == "left"     ? &out.left
                            : side == "right"  ? &out.right
                            : side == "top"    ? &out.top
                            : side == "bottom" ? &out.bottom
                                               : nullptr;
            // The read below dereferences target, so this relies on Fail not returning.
            if (target == nullptr) {
                ctx.Fail("unknown side");
            }
            FieldIO<float>::Read(value, *target, ctx);
        }
        ctx.key = base;
    }
    // Plain numbers hold no object references to remap.
    static void Remap(RectOffset&, const ObjectMap&) {}
};

} // namespace engine
