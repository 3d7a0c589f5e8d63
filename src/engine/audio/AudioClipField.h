// Data files name sound clips by name; the sound itself is made from data/audio/ by the audio
// module, so a clip read here carries its name and no samples yet.
#pragma once

#include "engine/audio/AudioClip.h"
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
        auto clip = std::make_shared<AudioClip>();
        clip->name = j.get<std::string>();
        out = std::move(clip);
    }
    static void Remap(std::shared_ptr<const AudioClip>&, const ObjectMap&) {}
};

} // namespace engine
