// Scene files name sprites by their file name in data/sprites/.
#pragma once

#include "engine/render/SpriteLibrary.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Reads a sprite reference from JSON: null clears it, a string goes through the cached lookup, and
// a DataError raised there is handed to the load context as its message.
template <> struct FieldIO<Sprite> {
    static void Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("expected a sprite name");
        }
        try {
            out = SpriteLibrary::Get(j.get<std::string>());
        } catch (const DataError& e) {
            ctx.Fail(e.what());
        }
    }
    static void Remap(Sprite&, const ObjectMap&) {}
};

} // namespace engine
