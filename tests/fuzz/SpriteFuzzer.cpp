// The text sprite format of engine::SpriteLibrary from bytes: a sprite either parses into a
// grid whose pixels fill width x height, or ends in a DataError naming the file.
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/DataError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::Sprite sprite = engine::SpriteLibrary::ParseText("Fuzz", text, "Fuzz.txt");
        const size_t cells =
            static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height);
        if (sprite->width <= 0 || sprite->height <= 0 || sprite->pixels.size() != cells ||
            !(sprite->pixelsPerUnit > 0.0f)) {
            std::fprintf(stderr, "sprite %dx%d with %zu pixels, ppu %g\n", sprite->width,
                         sprite->height, sprite->pixels.size(),
                         static_cast<double>(sprite->pixelsPerUnit));
            std::abort();
        }
    } catch (const engine::DataError&) {
    }
    return 0;
}
