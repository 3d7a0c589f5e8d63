// One frame's view of the world through a camera: maps world points to screen pixels inside
// the letterboxed area and draws sprite quads and plain rectangles there, skipping what lies
// wholly outside it.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;

namespace engine {

class TextureCache;

// Part of a sprite's pixels, from its top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Draw calls of one frame by kind: textured quads, plain rectangles and text labels.
struct DrawCounts {
    int sprites = 0;
    int fills = 0;
    int labels = 0;
};

class WorldView {
public:
    // counts gains this view's draw calls.
    WorldView(SDL_Renderer* renderer, TextureCache& textures, const Camera& camera, ScreenRect area,
              DrawCounts& counts);

    // Screen pixels (from the top-left of the screen, y down) of a world point.
    Vector2 ToScreen(Vector2 world) const;
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // False when a circle of radius world units around centre lies wholly outside the area.
    bool Sees(Vector2 centre, float radius) const;

    // A world quad of size units centred on centre, turned angle degrees counterclockwise,
    // showing the sprite (or its source part; nullptr for all of it) mirrored within the quad
    // by the flips and multiplied by tint.
    void DrawSprite(const Sprite& sprite, const PixelRect* source, Vector2 centre, Vector2 size,
                    float angle, bool flipX, bool flipY, Color tint);
    // An axis-aligned rectangle of size units (at least a pixel) centred on centre, blended by
    // the colour's alpha.
    void FillRect(Vector2 centre, Vector2 size, Color color);

private:
    SDL_Renderer* _renderer;
    TextureCache& _textures;
    DrawCounts& _counts;
    ScreenRect _area;
    Vector2 _origin; // world point at the area's top-left corner
    float _pixelsPerUnit;
};

} // namespace engine
