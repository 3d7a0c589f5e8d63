// Writes into the pixels of the surface a software renderer draws into, behind SDL's back, where
// SDL's own way is slow: the world's scale-up, and the fills, plain copies and stretched icons of
// the canvases. Every
// write gives the bytes SDL's fill, blend or copy would, clipped as SDL clips, after flushing what
// the renderer was asked to draw before it.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class ScreenSurface {
public:
    struct Color8 {
        uint8_t r, g, b, a;
    };

    // screen (may be null: nothing is ever written) is the surface renderer draws into.
    ScreenSurface(SDL_Renderer* renderer, SDL_Surface* screen);

    // Whether the renderer now draws straight into the surface, width x height pixels in the
    // format the writes know: no other target, viewport and scale untouched, no lock needed.
    bool Writable(int width, int height) const;
    // Writes are cut to clip (nullptr: none) and to the surface.
    void SetClip(const SDL_Rect* clip);

    // Whether ScaleUp can write dst: the surface's format, no lock needed, dst inside it.
    bool CanScaleUp(const SDL_Rect& dst) const;
    // The width x height pixels (the world, in the surface's format) stretched over dst
    // (nearest, as SDL stretches), ignoring the clip; false, with nothing drawn, when it cannot.
    bool ScaleUp(const uint32_t* pixels, int width, int height, const SDL_Rect& dst);
    // dst filled with the colour (alpha 1..255): plain stores when opaque, else SDL's blend.
    void Fill(const SDL_Rect& dst, Color8 color);
    // src of the texture onto dst, as SDL_RenderCopy would copy it; false, with nothing drawn,
    // for a copy this does not do: tinted, faded, in another blend mode, scaled other than a
    // blended nearest stretch wholly on the screen, or a texture whose pixels cannot be read
    // (only streaming textures of a software renderer can).
    bool Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);

private:
    // dst cut to the clip and the surface; false when nothing is left.
    bool Cut(const SDL_Rect& dst, SDL_Rect& area) const;
    uint32_t* Row(int y) const;
    // The width x height source, whose rows sourceRow(y) gives, stretched over dst, blended.
    template <class SourceRow>
    void StretchBlend(const SourceRow& sourceRow, int width, int height, const SDL_Rect& dst);

    SDL_Renderer* _renderer;
    SDL_Surface* _screen;
    std::vector<int> _runs; // ScaleUp: screen columns each source column covers
    bool _clipping = false;
    int _clipX = 0, _clipY = 0, _clipW = 0, _clipH = 0;
};

} // namespace engine
