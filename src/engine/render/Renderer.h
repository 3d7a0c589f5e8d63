// Draws one frame into an SDL renderer, in this order: the screen cleared (black bars, the main
// camera's background colour over the letterboxed area, see Camera.h), the world renderers
// (sprites, particle effects) by sorting order inside that area, then the canvases in order
// with their images over the whole screen. On a screen of at least twice the art's resolution
// the world is drawn at the art's resolution into a target texture that is scaled up once
// (nearest), so its cost does not grow with the screen; canvases and text stay at full
// resolution. When the renderer draws into a surface whose pixels it was given, that scaling
// writes them directly, each source row once and then copied, and the canvases' fills and plain
// copies (labels) go straight into them (ScreenSurface: the same bytes as SDL's, at a fraction of
// the cost). Nothing is allocated per
// frame once the lists have grown to the scene's size.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/ScreenSurface.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldView.h"

#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Canvas;
class Image;
class RectMask2D;
class Transform;
class WorldRenderer;

class Renderer {
public:
    // Pixels a world unit in the scaled-up world pass: the sprites' own.
    static constexpr float WorldPixelsPerUnit = 16.0f;

    // screen (may be null) is the surface a software renderer draws into, in
    // TextureCache::PixelFormat(); it must outlive this.
    explicit Renderer(SDL_Renderer* renderer, SDL_Surface* screen = nullptr);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Draws into the renderer's current target, which is width x height pixels; tells the
    // camera the letterboxed area first.
    void DrawFrame(int width, int height);
    // Draw calls of the last frame.
    const DrawCounts& counts() const { return _counts; }

private:
    void Clear(const Camera* camera, ScreenRect area);
    void CollectWorld();
    void DrawWorld(const Camera& camera, ScreenRect area);
    // The world at WorldPixelsPerUnit into the target, scaled up over area (bars cleared);
    // false, with nothing drawn, when the screen is too small for it to pay or no target.
    bool DrawWorldScaled(const Camera& camera, ScreenRect area);
    bool EnsureWorldTarget(int width, int height);
    // The world target's width x height pixels scaled over dst of the screen surface, as SDL's
    // nearest stretch samples them; false, with nothing drawn, when there is no such surface.
    bool ScaleWorldIntoScreen(int width, int height, ScreenRect dst);
    void DrawCanvases();
    // Pre-order walk: a parent draws before (under) its children, siblings in order. A
    // RectMask2D narrows the clip rect for its object and everything below it; what lies off
    // the screen is not visited (CanvasCulling).
    void DrawTree(const Transform& t);
    // Narrows the clip to the mask's box; false when nothing of it is left to draw in.
    bool PushMask(const RectMask2D& mask);
    void SetClip(bool clipping, ScreenRect clip);
    void DrawImage(const Image& image);
    // The screen surface for the canvases' direct writes, or nullptr while it is not writable.
    ScreenSurface* Direct() { return _screenWritable ? &_screenSurface : nullptr; }

    SDL_Renderer* _renderer;
    SDL_Surface* _screen;
    ScreenSurface _screenSurface;
    TextureCache _textures;
    DrawCounts _counts;
    std::vector<Canvas*> _canvases;      // reused every frame
    std::vector<WorldRenderer*> _world;  // reused every frame
    SDL_Texture* _worldTarget = nullptr; // may be larger than a frame uses
    int _worldTargetWidth = 0;
    int _worldTargetHeight = 0;
    bool _worldTargetRefused = false;
    std::vector<uint32_t> _worldPixels; // the target read back, as large as the target
    int _width = 0;
    int _height = 0;
    bool _screenWritable = false; // _screenSurface.Writable(), for the canvases of this frame
    bool _clipping = false;       // the canvases' clip rect, while a mask is being drawn
    ScreenRect _clip;
};

} // namespace engine
