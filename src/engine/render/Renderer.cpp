// Frame drawing: clear, world pass, canvases, and the rect-to-screen mapping of UI images.
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/WorldView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCulling.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Shrinks r to the sprite's aspect; the spare room is shared out by the pivot, so a rect
// pivoted at its left edge keeps the sprite against that edge.
Rect FitAspect(Rect r, Vector2 pivot, const SpriteData& sprite) {
    float spriteAspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    if (r.height <= 0.0f) {
        return r;
    }
    if (r.width / r.height > spriteAspect) {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* screen)
    : _renderer(renderer), _screen(screen), _screenSurface(renderer, screen), _textures(renderer) {
    // Room for a full scene up front: a frame of play allocates nothing.
    _world.reserve(4096);
    _canvases.reserve(64);
}

Renderer::~Renderer() {
    if (_worldTarget != nullptr) {
        SDL_DestroyTexture(_worldTarget);
    }
}

void Renderer::DrawFrame(int width, int height) {
    _width = width;
    _height = height;
    _counts = {};
    Camera::SetScreenSize(width, height);
    ScreenRect area = Camera::targetRect();
    const Camera* camera = Camera::main();
    const bool world = camera != nullptr && camera->orthographicSize() > 0.0f;
    if (!world || !DrawWorldScaled(*camera, area)) {
        Clear(camera, area);
        if (world) {
            DrawWorld(*camera, area);
        }
    }
    DrawCanvases();
}

void Renderer::Clear(const Camera* camera, ScreenRect area) {
    Color background = camera != nullptr ? camera->backgroundColor() : Color::black();
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    bool bars = area != ScreenRect{0, 0, _width, _height};
    if (bars) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    SDL_SetRenderDrawColor(_renderer, ToByte(background.r), ToByte(background.g),
                           ToByte(background.b), 255);
    if (bars) {
        SDL_Rect r{area.x, area.y, area.width, area.height};
        SDL_RenderFillRect(_renderer, &r);
    } else {
        SDL_RenderClear(_renderer);
    }
}

void Renderer::CollectWorld() {
    _world.clear();
    for (WorldRenderer* r : WorldRenderer::All()) {
        if (r->isVisible()) {
            _world.push_back(r);
        }
    }
    // Sorting order, then creation order: no two renderers tie, so every frame agrees.
    std::sort(_world.begin(), _world.end(), WorldRenderer::DrawsBefore);
}

void Renderer::DrawWorld(const Camera& camera, ScreenRect area) {
    CollectWorld();
    SDL_Rect clip{area.x, area.y, area.width, area.height};
    SDL_RenderSetClipRect(_renderer, &clip);
    WorldView view(_renderer, _textures, camera, area, _counts);
    for (const WorldRenderer* r : _world) {
        r->Draw(view);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

bool Renderer::DrawWorldScaled(const Camera& camera, ScreenRect area) {
    const float visibleWidth = 2.0f * camera.halfWidth();
    if (area.width <= 0 || area.height <= 0 ||
        static_cast<float>(area.width) < 2.0f * WorldPixelsPerUnit * visibleWidth) {
        return false;
    }
    const int width = std::max(1, static_cast<int>(std::lround(visibleWidth * WorldPixelsPerUnit)));
    const int height = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(width) * area.height / area.width)));
    if (!EnsureWorldTarget(width, height)) {
        return false;
    }
    SDL_Texture* screen = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, _worldTarget) != 0) {
        return false;
    }
    CollectWorld();
    SDL_Rect inside{0, 0, width, height};
    SDL_RenderSetClipRect(_renderer, &inside);
    Color background = camera.backgroundColor();
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, ToByte(background.r), ToByte(background.g),
                           ToByte(background.b), 255);
    SDL_RenderFillRect(_renderer, &inside);
    WorldView view(_renderer, _textures, camera, {0, 0, width, height}, _counts);
    for (const WorldRenderer* r : _world) {
        r->Draw(view);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderTarget(_renderer, screen);
    // The scaled world covers its area, so only the bars around it need clearing.
    if (area != ScreenRect{0, 0, _width, _height}) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    if (screen == nullptr && ScaleWorldIntoScreen(width, height, area)) {
        return true;
    }
    SDL_Rect dst{area.x, area.y, area.width, area.height};
    SDL_RenderCopy(_renderer, _worldTarget, &inside, &dst);
    return true;
}

bool Renderer::ScaleWorldIntoScreen(int width, int height, ScreenRect dst) {
    if (!_screenSurface.CanScaleUp({dst.x, dst.y, dst.width, dst.height})) {
        return false;
    }
    SDL_Rect inside{0, 0, width, height};
    const int pitch = width * static_cast<int>(sizeof(uint32_t));
    SDL_SetRenderTarget(_renderer, _worldTarget);
    const bool read = SDL_RenderReadPixels(_renderer, &inside, TextureCache::PixelFormat(),
                                           _worldPixels.data(), pitch) == 0;
    SDL_SetRenderTarget(_renderer, nullptr);
    if (!read) {
        return false;
    }
    return _screenSurface.ScaleUp(_worldPixels.data(), width, height,
                                  {dst.x, dst.y, dst.width, dst.height});
}

bool Renderer::EnsureWorldTarget(int width, int height) {
    if (_worldTarget != nullptr && width <= _worldTargetWidth && height <= _worldTargetHeight) {
        return true;
    }
    if (_worldTargetRefused) {
        return false;
    }
    if (_worldTarget != nullptr) {
        SDL_DestroyTexture(_worldTarget);
    }
    // The screen's format too: the software renderer scales only same-format copies quickly.
    _worldTarget = SDL_CreateTexture(_renderer, TextureCache::PixelFormat(),
                                     SDL_TEXTUREACCESS_TARGET, width, height);
    _worldTargetWidth = width;
    _worldTargetHeight = height;
    if (_worldTarget == nullptr) {
        // No target textures here: the world is drawn at the screen's resolution from now on.
        _worldTargetRefused = true;
        return false;
    }
    SDL_SetTextureBlendMode(_worldTarget, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_worldTarget, SDL_ScaleModeNearest);
    if (_screen != nullptr) {
        _worldPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    }
    return true;
}

void Renderer::DrawCanvases() {
    SetClip(false, {});
    _screenWritable = _screenSurface.Writable(_width, _height);
    Canvas::CollectRootCanvases(_canvases);
    for (Canvas* canvas : _canvases) {
        canvas->UpdateLayout(_width, _height);
        if (canvas->rectTransform() != nullptr) {
            DrawTree(*canvas->transform());
        }
    }
}

void Renderer::DrawTree(const Transform& t) {
    const GameObject* go = t.gameObject();
    if (!go->activeSelf() || go->destroyQueued()) {
        return;
    }
    // A disabled canvas hides what it holds, nested or not.
    if (const Canvas* canvas = go->canvas(); canvas != nullptr && !canvas->enabled()) {
        return;
    }
    // A screen parked off the canvas shows nothing.
    if (CanvasCulling::OutsideScreen(t, _width, _height)) {
        return;
    }
    const bool wasClipping = _clipping;
    const ScreenRect outerClip = _clip;
    const RectMask2D* mask = go->rectMask2D();
    const bool masked = mask != nullptr && mask->enabled();
    if (masked && !PushMask(*mask)) {
        return;
    }
    for (const auto& component : go->components()) {
        if (const auto* image = component->As<Image>();
            image != nullptr && image->enabled() && !image->destroyQueued()) {
            DrawImage(*image);
        } else if (const auto* text = component->As<Text>();
                   text != nullptr && text->enabled() && !text->destroyQueued()) {
            if (TextRenderer::Instance().Draw(_renderer, _textures, *text, _height, Direct())) {
                ++_counts.labels;
            }
        }
    }
    for (const Transform* child : t.children()) {
        DrawTree(*child);
    }
    if (masked) {
        SetClip(wasClipping, outerClip);
    }
}

bool Renderer::PushMask(const RectMask2D& mask) {
    Vector2 min, max;
    if (!mask.WorldBounds(min, max)) {
        return true;
    }
    // The same whole-pixel edges as images, so an image filling the mask is not cut.
    int left = static_cast<int>(std::lround(min.x));
    int right = static_cast<int>(std::lround(max.x));
    int top = _height - static_cast<int>(std::lround(max.y));
    int bottom = _height - static_cast<int>(std::lround(min.y));
    if (_clipping) {
        left = std::max(left, _clip.x);
        top = std::max(top, _clip.y);
        right = std::min(right, _clip.x + _clip.width);
        bottom = std::min(bottom, _clip.y + _clip.height);
    }
    // An empty clip rect would turn clipping off in SDL: skip the subtree instead.
    if (right <= left || bottom <= top) {
        return false;
    }
    SetClip(true, {left, top, right - left, bottom - top});
    return true;
}

void Renderer::SetClip(bool clipping, ScreenRect clip) {
    _clipping = clipping;
    _clip = clip;
    if (!clipping) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        _screenSurface.SetClip(nullptr);
        return;
    }
    SDL_Rect r{clip.x, clip.y, clip.width, clip.height};
    SDL_RenderSetClipRect(_renderer, &r);
    _screenSurface.SetClip(&r);
}

void Renderer::DrawImage(const Image& image) {
    const RectTransform* rt = image.rectTransform();
    Color c = image.color();
    const float fill = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    // An overlay faded out to nothing still covers the screen: skip it before any work.
    const Uint8 alpha = ToByte(c.a);
    if (rt == nullptr || alpha == 0 || fill <= 0.0f) {
        return;
    }
    const Sprite& sprite = image.sprite();
    bool opaque = false;
    SDL_Texture* texture = sprite != nullptr ? _textures.Get(sprite, &opaque) : nullptr;
    if (sprite != nullptr && texture == nullptr) {
        return;
    }
    Rect r = rt->rect();
    if (texture != nullptr && image.preserveAspect()) {
        r = FitAspect(r, rt->pivot(), *sprite);
    }
    // A filled image keeps the left part of its rectangle and of its texture alike.
    r.width *= fill;
    // Corners in canvas world space (screen pixels, y up). The box around them is drawn, which
    // is exact while the UI is not rotated; a negative scale mirrors the sprite.
    Vector3 bl = rt->TransformPoint({r.x, r.y, 0.0f});
    Vector3 br = rt->TransformPoint({r.x + r.width, r.y, 0.0f});
    Vector3 tl = rt->TransformPoint({r.x, r.y + r.height, 0.0f});
    Vector3 tr = rt->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    float minX = std::min({bl.x, br.x, tl.x, tr.x});
    float maxX = std::max({bl.x, br.x, tl.x, tr.x});
    float minY = std::min({bl.y, br.y, tl.y, tr.y});
    float maxY = std::max({bl.y, br.y, tl.y, tr.y});
    // Whole-pixel edges: neighbours that share an edge meet without a seam or an overlap.
    int left = static_cast<int>(std::lround(minX));
    int right = static_cast<int>(std::lround(maxX));
    int top = _height - static_cast<int>(std::lround(maxY));
    int bottom = _height - static_cast<int>(std::lround(minY));
    if (right <= left || bottom <= top) {
        return;
    }
    // Wholly off the screen (a parked dimmer): no draw, and none counted.
    if (right <= 0 || bottom <= 0 || left >= _width || top >= _height) {
        return;
    }
    SDL_Rect dst{left, top, right - left, bottom - top};
    if (texture == nullptr) {
        if (_screenWritable) {
            _screenSurface.Fill(dst, {ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha});
            ++_counts.fills;
            return;
        }
        // Opaque fills are plain stores: many times cheaper than blending on the software target.
        SDL_SetRenderDrawBlendMode(_renderer,
                                   alpha == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha);
        SDL_RenderFillRect(_renderer, &dst);
        ++_counts.fills;
        return;
    }
    int flip = SDL_FLIP_NONE;
    if (br.x < bl.x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (tl.y < bl.y) {
        flip |= SDL_FLIP_VERTICAL;
    }
    SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    TextureCache::SetBlend(texture, opaque, alpha);
    SDL_Rect src{0, 0, sprite->width, sprite->height};
    if (fill < 1.0f) {
        src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.w) * fill)));
    }
    TextureCache::Copy(_renderer, texture, src, dst, flip, Direct());
    ++_counts.sprites;
}

} // namespace engine
