// Textures of sprites for one SDL renderer: made once per SpriteData, kept while the sprite
// lives, drawn with nearest filtering and alpha blending.
#pragma once

#include "engine/render/Sprite.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The sprite's texture; nullptr for an empty sprite or one the renderer refused (reported
    // once on the console, then skipped).
    SDL_Texture* Get(const Sprite& sprite);
    // Destroys every texture; call before the renderer goes.
    void Clear();
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const SpriteData> owner; // a freed sprite's address may come back
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* Make(const SpriteData& sprite);
    void DropExpired();

    SDL_Renderer* _renderer;
    std::unordered_map<const SpriteData*, Entry> _entries;
};

} // namespace engine
