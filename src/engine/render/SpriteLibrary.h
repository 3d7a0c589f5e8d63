// Loads sprites by name from data/sprites/: <name>.png, or <name>.txt, pixel art kept as text:
//
//   ppu 16            pixels per unit (optional, default 16)
//   pivot 0.5 0.5     pivot from the bottom-left (optional, default centre)
//   palette
//   . #00000000       one character, one colour (#RRGGBB or #RRGGBBAA)
//   k #1F2428
//   pixels
//   ..kk..            one line a row, top row first; every row the same length
//
// Lines starting with '#' before "palette" are comments. A bad file is a DataError naming it.
#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace engine {

class SpriteLibrary {
public:
    // The sprite of that name, loaded once and cached; throws DataError if missing or invalid.
    static Sprite Get(const std::string& name);
    static bool Exists(const std::string& name);
    // Parses the text form; file names the source in messages.
    static Sprite ParseText(const std::string& name, const std::string& text,
                            const std::string& file);
    // Decodes a sprite file's bytes as Get would (PNG when file ends in .png, else the text
    // form) without reading or caching anything: the first error's message, empty when the
    // sprite is sound. Bad input never makes it throw.
    static std::string Check(const std::string& bytes, const std::string& file);
    static void Clear();
};

} // namespace engine
