// World-to-screen mapping and quad drawing for the world pass of a frame.
#include "engine/render/WorldView.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Whole-pixel edges, so that neighbours sharing an edge (tiles) meet without a seam.
SDL_Rect Snap(Vector2 centre, float width, float height) {
    int left = static_cast<int>(std::lround(centre.x - width * 0.5f));
    int right = static_cast<int>(std::lround(centre.x + width * 0.5f));
    int top = static_cast<int>(std::lround(centre.y - height * 0.5f));
    int bottom = static_cast<int>(std::lround(centre.y + height * 0.5f));
    return {left, top, right - left, bottom - top};
}

} // namespace

WorldView::WorldView(SDL_Renderer* renderer, TextureCache& textures, const Camera& camera,
                     ScreenRect area, DrawCounts& counts)
    : _renderer(renderer), _textures(textures), _counts(counts), _area(area) {
    Vector3 p = camera.transform()->position();
    float halfWidth = camera.halfWidth();
    _pixelsPerUnit = static_cast<float>(area.width) / (2.0f * halfWidth);
    float halfHeight = static_cast<float>(area.height) / (2.0f * _pixelsPerUnit);
    _origin = {p.x - halfWidth, p.y + halfHeight};
}

Vector2 WorldView::ToScreen(Vector2 world) const {
    return {static_cast<float>(_area.x) + (world.x - _origin.x) * _pixelsPerUnit,
            static_cast<float>(_area.y) + (_origin.y - world.y) * _pixelsPerUnit};
}

bool WorldView::Sees(Vector2 centre, float radius) const {
    Vector2 c = ToScreen(centre);
    float r = radius * _pixelsPerUnit;
    return c.x + r >= static_cast<float>(_area.x) &&
           c.x - r <= static_cast<float>(_area.x + _area.width) &&
           c.y + r >= static_cast<float>(_area.y) &&
           c.y - r <= static_cast<float>(_area.y + _area.height);
}

void WorldView::DrawSprite(const Sprite& sprite, const PixelRect* source, Vector2 centre,
                           Vector2 size, float angle, bool flipX, bool flipY, Color tint) {
    if (ToByte(tint.a) == 0 || !Sees(centre, 0.5f * std::hypot(size.x, size.y))) {
        return;
    }
    bool turned = std::fabs(std::remainder(angle, 360.0f)) >= 1e-3f;
    // A one-pixel sprite (overlays, flat shapes) is a plain colour, and the software target
    // fills rectangles many times faster than it stretches textures.
    if (!turned && sprite != nullptr && sprite->width == 1 && sprite->height == 1 &&
        !sprite->pixels.empty()) {
        uint32_t p = sprite->pixels[0];
        auto channel = [p](int shift) { return static_cast<float>((p >> shift) & 0xFF) / 255.0f; };
        FillRect(centre, size, Color{channel(24), channel(16), channel(8), channel(0)} * tint);
        return;
    }
    bool opaque = false;
    SDL_Texture* texture = _textures.Get(sprite, &opaque);
    if (texture == nullptr) {
        return;
    }
    SDL_Rect src{0, 0, sprite->width, sprite->height};
    if (source != nullptr) {
        src = {source->x, source->y, source->width, source->height};
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Uint8 alpha = ToByte(tint.a);
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    // A turned quad leaves corners of its box uncovered, which only blending keeps clear.
    TextureCache::SetBlend(texture, opaque && !turned, alpha);
    Vector2 c = ToScreen(centre);
    float w = size.x * _pixelsPerUnit;
    float h = size.y * _pixelsPerUnit;
    // SDL turns clockwise on a y-down screen; the world turns counterclockwise.
    if (!turned) {
        SDL_Rect dst = Snap(c, w, h);
        if (dst.w <= 0 || dst.h <= 0) {
            return;
        }
        TextureCache::Copy(_renderer, texture, src, dst, flip);
        ++_counts.sprites;
    } else {
        // Whole pixels here too: the software renderer cuts a fraction off, OpenGL rounds it,
        // and the two would place a turned sprite a pixel apart.
        SDL_Rect dst = Snap(c, w, h);
        if (dst.w <= 0 || dst.h <= 0) {
            return;
        }
        SDL_RenderCopyEx(_renderer, texture, &src, &dst, -static_cast<double>(angle), nullptr,
                         static_cast<SDL_RendererFlip>(flip));
        ++_counts.sprites;
    }
}

void WorldView::FillRect(Vector2 centre, Vector2 size, Color color) {
    Uint8 alpha = ToByte(color.a);
    if (alpha == 0 || !Sees(centre, 0.5f * std::hypot(size.x, size.y))) {
        return;
    }
    // At least one pixel: a far spark stays visible.
    SDL_Rect dst = Snap(ToScreen(centre), size.x * _pixelsPerUnit, size.y * _pixelsPerUnit);
    dst.w = std::max(dst.w, 1);
    dst.h = std::max(dst.h, 1);
    // Opaque fills are plain stores: many times cheaper than blending on the software target.
    SDL_SetRenderDrawBlendMode(_renderer, alpha == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
    SDL_RenderFillRect(_renderer, &dst);
    ++_counts.fills;
}

} // namespace engine
