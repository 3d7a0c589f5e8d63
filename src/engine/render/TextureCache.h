// Textures of sprites for one SDL renderer: made once per SpriteData, kept while the sprite
// lives, drawn with nearest filtering. A sprite refilled in place (a new revision) is uploaded
// into the texture it has; a new, larger texture is made only when it no longer fits.
// Textures hold PixelFormat(), the sprites' 0xRRGGBBAA words reordered as they are uploaded. On
// a software renderer they are streaming textures, whose pixels ScreenSurface can read.
#pragma once

#include "engine/render/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class ScreenSurface;

class TextureCache {
public:
    // Room for this many textures is made up front, so a sprite first drawn during play does
    // not allocate.
    static constexpr size_t ReservedEntries = 1024;
    // Pixels reordered per upload call; larger sprites go up in bands of rows.
    static constexpr size_t UploadBlock = 64 * 1024;

    // The SDL pixel format of every texture and drawing target: the one SDL's software blits
    // have fast paths for (translucent fills, tinted copies); 0xRRGGBBAA has none.
    static uint32_t PixelFormat();

    explicit TextureCache(SDL_Renderer* renderer);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The sprite's texture; nullptr for an empty sprite or one the renderer refused (reported
    // once on the console, then skipped), or for one whose pixels are gone when it has no
    // current texture. Its top-left sprite->width x sprite->height pixels hold the sprite; it may
    // be larger. opaque (may be null) tells whether every pixel is.
    SDL_Texture* Get(const Sprite& sprite, bool* opaque = nullptr);
    // Destroys every texture; call before the renderer goes.
    void Clear();
    size_t size() const { return _entries.size(); }
    // Textures made so far, over the cache's life.
    uint64_t madeCount() const { return _made; }

    // The blend mode a draw of a texture needs: none for opaque pixels at full alpha.
    static void SetBlend(SDL_Texture* texture, bool opaque, uint8_t alpha);
    // Copies src of the texture onto dst, mirrored by flip (SDL_RendererFlip bits); through
    // direct (may be null) when it can take the copy.
    static void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                     const SDL_Rect& dst, int flip, ScreenSurface* direct = nullptr);

private:
    struct Entry {
        const SpriteData* key = nullptr;
        std::weak_ptr<const SpriteData> owner; // a freed sprite's address may come back
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        int width = 0; // the texture's size, at least the sprite's
        int height = 0;
        bool opaque = false;
    };
    // A texture of at least width x height holding the sprite; false when refused.
    bool Make(const SpriteData& sprite, int width, int height, Entry& entry);
    bool Upload(const SpriteData& sprite, Entry& entry);
    void DropExpired();

    SDL_Renderer* _renderer;
    int _access = 0;             // SDL_TEXTUREACCESS_STATIC unless the renderer is a software one
    std::vector<Entry> _entries; // sorted by key
    std::vector<uint32_t> _clearPixels;  // transparent edge written past a shrunk sprite
    std::vector<uint32_t> _uploadPixels; // UploadBlock pixels in PixelFormat()
    uint64_t _made = 0;
};

} // namespace engine
