// Data files name sound clips by name; the sound is synthesised from its definition in
// data/audio/ when the file is read, so a bad definition stops that load.
#pragma once

#include "engine/audio/SoundLibrary.h"
#include "engine/scene/ComponentRegistry.h"

#include <memory>

namespace engine {

template <> struct FieldIO<std::shared_ptr<const AudioClip>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<const AudioClip>& out,
                     LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string() || j.get<std::string>().empty()) {
            ctx.Fail("expected a clip name");
        }
        try {
            out = SoundLibrary::Get(j.get<std::string>());
        } catch (const DataError& e) {
            ctx.Fail(e.what());
        }
    }
    static void Remap(std::shared_ptr<const AudioClip>&, const ObjectMap&) {}
};

} // namespace engine
