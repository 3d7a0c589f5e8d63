// Sprite pixels uploaded as SDL textures, refilled in place, and their release.
#include "engine/render/TextureCache.h"

#include "engine/render/ScreenSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// A refilled sprite that outgrew its texture gets room to spare, so a label whose text grows a
// character at a time does not make a texture each time.
constexpr int GrowthStep = 32;

// The transparent edge is made this long at once: longer than any label's side on a phone.
constexpr size_t ClearedEdge = 4096;

int RoundUp(int v) {
    return (v + GrowthStep - 1) / GrowthStep * GrowthStep;
}

bool AllOpaque(const SpriteData& sprite) {
    return std::all_of(sprite.pixels.begin(),
                       sprite.pixels.begin() + static_cast<ptrdiff_t>(sprite.width) * sprite.height,
                       [](uint32_t p) { return (p & 0xFF) == 0xFF; });
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        // Its streaming textures are plain surfaces, readable for ScreenSurface's copies.
        _access = SDL_TEXTUREACCESS_STREAMING;
    }
    _entries.reserve(ReservedEntries);
    _clearPixels.assign(ClearedEdge, 0u);
    _uploadPixels.assign(UploadBlock, 0u);
}

uint32_t TextureCache::PixelFormat() {
    return SDL_PIXELFORMAT_ARGB8888;
}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::SetBlend(SDL_Texture* texture, bool opaque, uint8_t alpha) {
    SDL_SetTextureBlendMode(texture,
                            opaque && alpha == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void TextureCache::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                        const SDL_Rect& dst, int flip, ScreenSurface* direct) {
    if (flip == SDL_FLIP_NONE && direct != nullptr && direct->Copy(texture, src, dst)) {
        return;
    }
    // The plain copy: the software renderer stages every mirrored or turned copy in scratch
    // surfaces, which costs more than the copy itself.
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(renderer, texture, &src, &dst);
    } else {
        SDL_RenderCopyEx(renderer, texture, &src, &dst, 0.0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    }
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, bool* opaque) {
    if (sprite == nullptr || sprite->width <= 0 || sprite->height <= 0) {
        return nullptr;
    }
    // Pixels are needed only to upload: an owner may let them go once its texture is current.
    const bool hasPixels =
        sprite->pixels.size() >= static_cast<size_t>(sprite->width) * sprite->height;
    auto byKey = [](const Entry& e, const SpriteData* key) { return e.key < key; };
    auto it = std::lower_bound(_entries.begin(), _entries.end(), sprite.get(), byKey);
    bool found = it != _entries.end() && it->key == sprite.get();
    if (found && it->owner.expired()) {
        SDL_DestroyTexture(it->texture);
        _entries.erase(it);
        found = false;
    }
    if (!found && !hasPixels) {
        return nullptr;
    }
    if (!found) {
        // Misses are rare (a sprite's first frame), so they pay for sweeping out dead sprites.
        DropExpired();
        Entry entry;
        entry.key = sprite.get();
        entry.owner = sprite;
        Make(*sprite, sprite->width, sprite->height, entry);
        it =
            _entries.insert(std::lower_bound(_entries.begin(), _entries.end(), sprite.get(), byKey),
                            std::move(entry));
    } else if (it->texture != nullptr && it->revision != sprite->revision) {
        if (!hasPixels) {
            return nullptr;
        }
        bool fits = sprite->width <= it->width && sprite->height <= it->height;
        if (fits) {
            Upload(*sprite, *it);
        } else {
            Make(*sprite, RoundUp(sprite->width), RoundUp(sprite->height), *it);
        }
    }
    if (opaque != nullptr) {
        *opaque = it->opaque;
    }
    return it->texture;
}

bool TextureCache::Make(const SpriteData& sprite, int width, int height, Entry& entry) {
    if (entry.texture != nullptr) {
        SDL_DestroyTexture(entry.texture);
    }
    entry.texture = SDL_CreateTexture(_renderer, PixelFormat(), _access, width, height);
    entry.width = width;
    entry.height = height;
    if (entry.texture == nullptr) {
        std::fprintf(stderr, "sprite %s: no texture: %s\n", sprite.name.c_str(), SDL_GetError());
        return false;
    }
    ++_made;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
    return Upload(sprite, entry);
}

bool TextureCache::Upload(const SpriteData& sprite, Entry& entry) {
    // Bands of whole rows, each reordered from 0xRRGGBBAA to 0xAARRGGBB on the way.
    const int bandRows =
        std::max(1, static_cast<int>(_uploadPixels.size() / static_cast<size_t>(sprite.width)));
    if (static_cast<size_t>(sprite.width) > _uploadPixels.size()) {
        _uploadPixels.assign(static_cast<size_t>(sprite.width), 0u);
    }
    bool ok = true;
    for (int y = 0; ok && y < sprite.height; y += bandRows) {
        const int rows = std::min(bandRows, sprite.height - y);
        const uint32_t* from = sprite.pixels.data() + static_cast<size_t>(y) * sprite.width;
        const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(sprite.width);
        std::transform(from, from + count, _uploadPixels.begin(),
                       [](uint32_t p) { return p >> 8 | p << 24; });
        SDL_Rect band{0, y, sprite.width, rows};
        ok = SDL_UpdateTexture(entry.texture, &band, _uploadPixels.data(),
                               sprite.width * static_cast<int>(sizeof(uint32_t))) == 0;
    }
    // A smoothly scaled draw samples one pixel past the sprite: keep that edge transparent.
    if (ok && (sprite.width < entry.width || sprite.height < entry.height)) {
        size_t edge = static_cast<size_t>(std::max(entry.width, entry.height));
        if (_clearPixels.size() < edge) {
            _clearPixels.assign(edge, 0u);
        }
        if (sprite.width < entry.width) {
            SDL_Rect column{sprite.width, 0, 1, std::min(sprite.height + 1, entry.height)};
            ok = SDL_UpdateTexture(entry.texture, &column, _clearPixels.data(),
                                   static_cast<int>(sizeof(uint32_t))) == 0;
        }
        if (ok && sprite.height < entry.height) {
            SDL_Rect row{0, sprite.height, std::min(sprite.width + 1, entry.width), 1};
            ok = SDL_UpdateTexture(entry.texture, &row, _clearPixels.data(),
                                   entry.width * static_cast<int>(sizeof(uint32_t))) == 0;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "sprite %s: no texture: %s\n", sprite.name.c_str(), SDL_GetError());
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
        return false;
    }
    entry.revision = sprite.revision;
    entry.opaque = AllOpaque(sprite);
    return true;
}

void TextureCache::DropExpired() {
    auto dead = std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) {
        if (!e.owner.expired()) {
            return false;
        }
        SDL_DestroyTexture(e.texture);
        return true;
    });
    _entries.erase(dead, _entries.end());
}

void TextureCache::Clear() {
    for (const Entry& entry : _entries) {
        SDL_DestroyTexture(entry.texture);
    }
    _entries.clear();
}

} // namespace engine
