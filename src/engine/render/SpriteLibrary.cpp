// Sprite loading (text pixel art or PNG) and the name cache.
#include "engine/render/SpriteLibrary.h"

#include "engine/math/Color.h"
#include "engine/platform/Application.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace engine {

namespace {

// Turns sprite names into shared pixel data. A lookup tries the name cache, then a text file, then
// a PNG, and stores the result only once decoding has succeeded, so a failed load leaves no entry
// and the next request tries again. Both decoders produce the same layout, rows from the top
// packed as 0xRRGGBBAA, and report bad input by throwing DataError. The checking path runs those
// decoders on bytes in memory and turns the exception into a string, leaving the cache untouched.
std::map<std::string, Sprite>& Cache() {
    static std::map<std::string, Sprite> cache;
    return cache;
}

std::string Base(const std::string& name) {
    return Application::dataPath() + "/sprites/" + name;
}

// A palette colour: "transparent", #RRGGBB or #RRGGBBAA, packed as 0xRRGGBBAA.
bool ParseHexColour(const std::string& s, uint32_t& out) {
    if (s == "transparent") {
        out = 0;
        return true;
    }
    Color c;
    if (!Color::FromHex(s, c)) {
        return false;
    }
    // Rounds because a byte that went through float can come back just below its whole number, and
    // a plain cast would then lose one.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    out = byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
    return true;
}

Sprite DecodePng(const std::string& name, const std::string& bytes, const std::string& path) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, even when decoding fails. The stream reads the
    // caller's bytes in place, and SDL creates none over zero bytes, so empty input ends in the
    // throw below.
    SDL_Surface* raw = source == nullptr ? nullptr : IMG_Load_RW(source, 1);
    if (raw == nullptr) {
        throw DataError(path, "(file)", std::string("cannot decode PNG: ") + IMG_GetError());
    }
    // RGBA8888 is a packed format: each pixel read as a 32-bit value is 0xRRGGBBAA on either byte
    // order, which is what SpriteData holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(raw);
    if (rgba == nullptr) {
        throw DataError(path, "(file)", SDL_GetError());
    }
    auto sprite = std::make_shared<SpriteData>();
    sprite->name = name;
    sprite->width = rgba->w;
    sprite->height = rgba->h;
    sprite->pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // The pitch counts bytes and may include padding after the last pixel, so each row is
        // found by byte offset.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            sprite->pixels[static_cast<size_t>(y * rgba->w + x)] = row[x];
        }
    }
    SDL_FreeSurface(rgba);
    return sprite;
}

} // namespace

Sprite SpriteLibrary::ParseText(const std::string& name, const std::string& text,
                                const std::string& file) {
    auto sprite = std::make_shared<SpriteData>();
    sprite->name = name;
    std::map<char, uint32_t> palette;
    enum class Section { Header, Palette, Pixels } section = Section::Header;
    std::vector<std::string> rows;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string key = "line " + std::to_string(number);
        std::string trimmed = line;
        // On a blank line the search gives npos, which erases everything; the next search gives
        // npos again, and adding 1 wraps to 0, harmless on an empty string.
        trimmed.erase(0, trimmed.find_first_not_of(" \t"));
        trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
        // Only the header has comments: further down '#' may be a palette character or a pixel.
        if (trimmed.empty() || (section == Section::Header && trimmed[0] == '#')) {
            continue;
        }
        if (trimmed == "palette") {
            section = Section::Palette;
            continue;
        }
        if (trimmed == "pixels") {
            section = Section::Pixels;
            continue;
        }
        std::istringstream words(trimmed);
        if (section == Section::Header) {
            std::string word;
            words >> word;
            // A missing, unreadable or non-positive number falls through to the throw below.
            if (word == "ppu" && (words >> sprite->pixelsPerUnit) && sprite->pixelsPerUnit > 0) {
                continue;
            }
            if (word == "pivot" && (words >> sprite->pivot.x >> sprite->pivot.y)) {
                continue;
            }
            throw DataError(file, key, "expected ppu, pivot, palette or pixels");
        }
        if (section == Section::Palette) {
            std::string symbol, colour;
            words >> symbol >> colour;
            uint32_t value = 0;
            if (symbol.size() != 1 || !ParseHexColour(colour, value)) {
                throw DataError(file, key, "expected a character and a colour");
            }
            // A repeated character replaces its earlier colour, also for rows already read,
            // because colours are looked up after the whole text is parsed.
            palette[symbol[0]] = value;
            continue;
        }
        rows.push_back(trimmed);
        if (rows.back().size() != rows.front().size()) {
            throw DataError(file, key, "every pixel row must have the same length");
        }
        // Characters are checked as each row is read, so a palette entry has to come before the
        // first row using it.
        for (char c : rows.back()) {
            if (palette.count(c) == 0) {
                throw DataError(file, key,
                                std::string("character '") + c + "' is not in the palette");
            }
        }
    }
    if (rows.empty()) {
        throw DataError(file, "pixels", "no pixel rows");
    }
    sprite->width = static_cast<int>(rows.front().size());
    sprite->height = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        for (char c : row) {
            // The check above guarantees the entry exists, so operator[] adds nothing here.
            sprite->pixels.push_back(palette[c]);
        }
    }
    return sprite;
}

std::string SpriteLibrary::Check(const std::string& bytes, const std::string& file) {
    const std::filesystem::path path(file);
    try {
        if (path.extension() == ".png") {
            DecodePng(path.stem().string(), bytes, file);
        } else {
            ParseText(path.stem().string(), bytes, file);
        }
        return {};
    } catch (const DataError& e) {
        return e.what();
    }
}

bool SpriteLibrary::Exists(const std::string& name) {
    // Tells only that an entry or file is there; Get can still throw on its contents.
    return Cache().count(name) != 0 || std::filesystem::exists(Base(name) + ".txt") ||
           std::filesystem::exists(Base(name) + ".png");
}

Sprite SpriteLibrary::Get(const std::string& name) {
    if (auto it = Cache().find(name); it != Cache().end()) {
        return it->second;
    }
    Sprite sprite;
    std::string txt = Base(name) + ".txt";
    std::string png = Base(name) + ".png";
    // The text form wins when both files exist.
    if (std::filesystem::exists(txt)) {
        sprite = ParseText(name, DataFile::ReadText(txt), txt);
    } else if (std::filesystem::exists(png)) {
        sprite = DecodePng(name, DataFile::ReadText(png), png);
    } else {
        throw DataError(Base(name) + ".txt", name, "no such sprite");
    }
    Cache()[name] = sprite;
    return sprite;
}

void SpriteLibrary::Clear() {
    // Sprites already handed out live on through their shared pointers; a later Get builds a new
    // object.
    Cache().clear();
}

} // namespace engine
