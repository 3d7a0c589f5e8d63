// Sprite pixels uploaded as SDL textures, and their release.
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <cstdio>

namespace engine {

TextureCache::~TextureCache() {
    Clear();
}

SDL_Texture* TextureCache::Get(const Sprite& sprite) {
    if (sprite == nullptr || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() < static_cast<size_t>(sprite->width) * sprite->height) {
        return nullptr;
    }
    auto it = _entries.find(sprite.get());
    if (it != _entries.end()) {
        if (!it->second.owner.expired()) {
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        _entries.erase(it);
    }
    // Misses are rare (a sprite's first frame), so they pay for sweeping out dead sprites.
    DropExpired();
    SDL_Texture* texture = Make(*sprite);
    _entries[sprite.get()] = Entry{sprite, texture};
    return texture;
}

SDL_Texture* TextureCache::Make(const SpriteData& sprite) {
    // SpriteData holds 0xRRGGBBAA words, which is RGBA8888 as a packed format.
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA8888,
                                             SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
    if (texture == nullptr ||
        SDL_UpdateTexture(texture, nullptr, sprite.pixels.data(),
                          sprite.width * static_cast<int>(sizeof(uint32_t))) != 0) {
        std::fprintf(stderr, "sprite %s: no texture: %s\n", sprite.name.c_str(), SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

void TextureCache::DropExpired() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear() {
    for (auto& [sprite, entry] : _entries) {
        SDL_DestroyTexture(entry.texture);
    }
    _entries.clear();
}

} // namespace engine
