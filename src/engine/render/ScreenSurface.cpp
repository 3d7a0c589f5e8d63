// The direct writes: fills as plain stores or SDL's blend, and copies as SDL's per-pixel-alpha
// blit (its arithmetic checked against SDL's own by the render tests), four pixels a step in the
// compiler's vectors (SIMD where there is any).
#include "engine/render/ScreenSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Eight pixels a step: one AVX2 register where the machine has it (the x86 spans are built
// twice and the better one is picked at load), two SSE2 ones otherwise.
using Pixels8 = uint32_t __attribute__((vector_size(32)));
using Lanes16 = uint16_t __attribute__((vector_size(32)));
#if defined(__x86_64__)
#define DEEPSHOT_SPAN __attribute__((target_clones("avx2", "default")))
#else
#define DEEPSHOT_SPAN
#endif

// SDL's blend of a premultiplied colour over ARGB8888, c * (255 - a) / 255 + colour for every
// channel, alpha too. Blue and red (green and alpha, shifted down) sit in the 16-bit lanes of
// their words, where a product with 255 - a stays inside its lane, and
// (x + 1 + (x >> 8)) >> 8 is x / 255 for every x up to 255 * 255.
DEEPSHOT_SPAN void BlendSpan(uint32_t* row, int count, uint16_t inverseAlpha, uint32_t addLow,
                             uint32_t addHigh) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Pixels8 p;
        std::memcpy(&p, row + x, sizeof p);
        Lanes16 low = reinterpret_cast<Lanes16>(p & 0x00FF00FFu) * inverseAlpha;
        Lanes16 high = reinterpret_cast<Lanes16>((p >> 8) & 0x00FF00FFu) * inverseAlpha;
        low = (low + 1 + (low >> 8)) >> 8;
        high = (high + 1 + (high >> 8)) >> 8;
        p = (reinterpret_cast<Pixels8>(low) + addLow) |
            ((reinterpret_cast<Pixels8>(high) + addHigh) << 8);
        std::memcpy(row + x, &p, sizeof p);
    }
    for (; x < count; ++x) {
        // One pixel: its two lanes as the halves of a word.
        const uint32_t p = row[x];
        uint32_t low = (p & 0x00FF00FFu) * inverseAlpha;
        uint32_t high = ((p >> 8) & 0x00FF00FFu) * inverseAlpha;
        low = ((low + 0x00010001u + ((low >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        high = ((high + 0x00010001u + ((high >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        row[x] = (low + addLow) | ((high + addHigh) << 8);
    }
}

// Eight pixels a store: the compiler leaves a plain fill loop one pixel at a time.
DEEPSHOT_SPAN void FillSpan(uint32_t* row, int count, uint32_t pixel) {
    const Pixels8 eight = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        std::memcpy(row + x, &eight, sizeof eight);
    }
    std::fill_n(row + x, count - x, pixel);
}

// SDL's copy of ARGB8888 with its own alpha over ARGB8888: nothing at alpha 0, the source at
// 255, else every channel (the source's alpha counted as 255) as
// (s * a >> 8) + (d * (255 - a) >> 8). Red and blue (green and alpha, shifted down) sit in the
// 16-bit lanes of their words, where each product fits and the sum stays below 256.
// One pixel of it, its two lanes as the halves of a word.
uint32_t AlphaCopyPixel(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    const uint32_t inverse = 255u - alpha;
    const uint32_t low = (((s & 0x00FF00FFu) * alpha >> 8) & 0x00FF00FFu) +
                         (((d & 0x00FF00FFu) * inverse >> 8) & 0x00FF00FFu);
    const uint32_t high = (((((s >> 8) & 0x000000FFu) | 0x00FF0000u) * alpha >> 8) & 0x00FF00FFu) +
                          ((((d >> 8) & 0x00FF00FFu) * inverse >> 8) & 0x00FF00FFu);
    return low | high << 8;
}

DEEPSHOT_SPAN void AlphaCopySpan(uint32_t* row, const uint32_t* from, int count) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Pixels8 s;
        std::memcpy(&s, from + x, sizeof s);
        const Pixels8 alpha = s >> 24;
        // Runs of clear pixels around and between the letters of a label leave the row alone.
        Pixels8 any = alpha;
        if ((any[0] | any[1] | any[2] | any[3] | any[4] | any[5] | any[6] | any[7]) == 0) {
            continue;
        }
        const Pixels8 shown = alpha != 0;
        Pixels8 d;
        std::memcpy(&d, row + x, sizeof d);
        const Pixels8 opaque = alpha == 0xFF;
        const Pixels8 both = alpha | alpha << 16;
        const Lanes16 a = reinterpret_cast<Lanes16>(both);
        const Lanes16 inverse = reinterpret_cast<Lanes16>(0x00FF00FFu - both);
        const Lanes16 low = (reinterpret_cast<Lanes16>(s & 0x00FF00FFu) * a >> 8) +
                            (reinterpret_cast<Lanes16>(d & 0x00FF00FFu) * inverse >> 8);
        const Lanes16 high =
            (reinterpret_cast<Lanes16>(((s >> 8) & 0x000000FFu) | 0x00FF0000u) * a >> 8) +
            (reinterpret_cast<Lanes16>((d >> 8) & 0x00FF00FFu) * inverse >> 8);
        Pixels8 out = reinterpret_cast<Pixels8>(low) | reinterpret_cast<Pixels8>(high) << 8;
        out = (opaque & s) | (~opaque & out);
        out = (shown & out) | (~shown & d);
        std::memcpy(row + x, &out, sizeof out);
    }
    for (; x < count; ++x) {
        const uint32_t s = from[x];
        const uint32_t alpha = s >> 24;
        if (alpha == 0xFF) {
            row[x] = s;
        } else if (alpha != 0) {
            row[x] = AlphaCopyPixel(s, row[x]);
        }
    }
}

// SDL's blend for a stretched copy, channel by channel with exact division: the source
// premultiplied by its alpha a, then d * (255 - a) / 255 added; alpha a + d * (255 - a) / 255.
uint32_t StretchBlendPixel(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    const uint32_t inverse = 255u - alpha;
    uint32_t out = (alpha + inverse * (d >> 24) / 255u) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t source = ((s >> shift) & 0xFFu) * alpha / 255u;
        out |= (source + inverse * ((d >> shift) & 0xFFu) / 255u) << shift;
    }
    return out;
}

// One scaled row of rowWidth pixels: each of the count source pixels repeated over its run.
// A run of up to eight is written as eight pixels at once, whose spare ones the next run
// overwrites: one store where a loop over the run would take six or more.
DEEPSHOT_SPAN void WriteRuns(uint32_t* row, const uint32_t* from, const int* runs, int count,
                             int rowWidth) {
    int at = 0;
    int s = 0;
    for (; s < count && runs[s] <= 8 && at + 8 <= rowWidth; ++s) {
        const uint32_t p = from[s];
        const Pixels8 eight = {p, p, p, p, p, p, p, p};
        std::memcpy(row + at, &eight, sizeof eight);
        at += runs[s];
    }
    for (; s < count; ++s) {
        std::fill_n(row + at, runs[s], from[s]);
        at += runs[s];
    }
}

} // namespace

ScreenSurface::ScreenSurface(SDL_Renderer* renderer, SDL_Surface* screen)
    : _renderer(renderer), _screen(screen) {
}

bool ScreenSurface::Writable(int width, int height) const {
    // The writes know the channels' places in ARGB8888.
    if (_screen == nullptr || _screen->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_MUSTLOCK(_screen) || _screen->w != width || _screen->h != height ||
        SDL_GetRenderTarget(_renderer) != nullptr) {
        return false;
    }
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    float scaleX = 0.0f, scaleY = 0.0f;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    return viewport.x == 0 && viewport.y == 0 && viewport.w == width && viewport.h == height &&
           scaleX == 1.0f && scaleY == 1.0f;
}

bool ScreenSurface::CanScaleUp(const SDL_Rect& dst) const {
    return _screen != nullptr && _screen->format->format == SDL_PIXELFORMAT_ARGB8888 &&
           !SDL_MUSTLOCK(_screen) && dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= _screen->w &&
           dst.y + dst.h <= _screen->h;
}

bool ScreenSurface::ScaleUp(const uint32_t* pixels, int width, int height, const SDL_Rect& dst) {
    if (!CanScaleUp(dst) || width <= 0 || height <= 0) {
        return false;
    }
    SDL_RenderFlush(_renderer);
    // SDL's nearest stretch in 16.16 fixed point, sampling each pixel's centre: the same pixels
    // as SDL_RenderCopy would give.
    const Uint32 stepX = (static_cast<Uint32>(width) << 16) / static_cast<Uint32>(dst.w);
    const Uint32 stepY = (static_cast<Uint32>(height) << 16) / static_cast<Uint32>(dst.h);
    // The columns a source pixel covers follow each other: a row is written as runs.
    if (_runs.size() < static_cast<size_t>(width)) {
        _runs.resize(static_cast<size_t>(width));
    }
    std::fill_n(_runs.begin(), width, 0);
    Uint32 x16 = stepX / 2;
    for (int x = 0; x < dst.w; ++x, x16 += stepX) {
        ++_runs[static_cast<size_t>(x16 >> 16)];
    }
    const size_t rowBytes = static_cast<size_t>(dst.w) * sizeof(uint32_t);
    // Rows that follow each other in memory (the scale-up spans the surface) are copied in
    // blocks that double, fewer and longer copies than one a row.
    const bool contiguous = dst.x == 0 && rowBytes == static_cast<size_t>(_screen->pitch);
    Uint32 y16 = stepY / 2;
    for (int y = 0; y < dst.h;) {
        const int source = static_cast<int>(y16 >> 16);
        uint32_t* first = Row(dst.y + y) + dst.x;
        WriteRuns(first, pixels + static_cast<size_t>(source) * width, _runs.data(), width, dst.w);
        // The screen rows that sample the same source row, this one included.
        int rows = 1;
        for (y16 += stepY; y + rows < dst.h && static_cast<int>(y16 >> 16) == source;
             y16 += stepY) {
            ++rows;
        }
        if (contiguous) {
            for (int done = 1; done < rows;) {
                const int now = std::min(done, rows - done);
                std::memcpy(first + static_cast<size_t>(done) * dst.w, first,
                            static_cast<size_t>(now) * rowBytes);
                done += now;
            }
        } else {
            for (int r = 1; r < rows; ++r) {
                std::memcpy(Row(dst.y + y + r) + dst.x, first, rowBytes);
            }
        }
        y += rows;
    }
    return true;
}

void ScreenSurface::SetClip(const SDL_Rect* clip) {
    _clipping = clip != nullptr;
    if (clip != nullptr) {
        _clipX = clip->x;
        _clipY = clip->y;
        _clipW = clip->w;
        _clipH = clip->h;
    }
}

bool ScreenSurface::Cut(const SDL_Rect& dst, SDL_Rect& area) const {
    SDL_Rect bounds{0, 0, _screen->w, _screen->h};
    if (_clipping) {
        const SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
        if (!SDL_IntersectRect(&clip, &bounds, &bounds)) {
            return false;
        }
    }
    return SDL_IntersectRect(&dst, &bounds, &area) == SDL_TRUE;
}

uint32_t* ScreenSurface::Row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_screen->pixels) +
                                       static_cast<ptrdiff_t>(y) * _screen->pitch);
}

void ScreenSurface::Fill(const SDL_Rect& dst, Color8 color) {
    SDL_Rect area;
    if (!Cut(dst, area)) {
        return;
    }
    SDL_RenderFlush(_renderer);
    const uint32_t a = color.a;
    if (a == 0xFF) {
        // Plain stores, which stay in the cache for what is drawn over the fill next (SDL's fill
        // streams past it, slow for the small rectangles of the UI).
        const uint32_t pixel =
            0xFF000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
        for (int y = area.y; y < area.y + area.h; ++y) {
            FillSpan(Row(y) + area.x, area.w, pixel);
        }
        return;
    }
    // Premultiplied as SDL does it.
    const auto inverseAlpha = static_cast<uint16_t>(255u - a);
    const uint32_t premultiplied = (a << 24) | ((color.r * a / 255u) << 16) |
                                   ((color.g * a / 255u) << 8) | (color.b * a / 255u);
    const uint32_t addLow = premultiplied & 0x00FF00FFu;
    const uint32_t addHigh = (premultiplied >> 8) & 0x00FF00FFu;
    for (int y = area.y; y < area.y + area.h; ++y) {
        BlendSpan(Row(y) + area.x, area.w, inverseAlpha, addLow, addHigh);
    }
}

bool ScreenSurface::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    Uint32 format = 0;
    int access = 0;
    if (SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 ||
        SDL_GetTextureAlphaMod(texture, &a) != 0 || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        SDL_GetTextureScaleMode(texture, &scaleMode) != 0 ||
        SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0) {
        return false;
    }
    if ((r & g & b & a) != 0xFF || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING || src.w <= 0 ||
        src.h <= 0) {
        return false;
    }
    const bool scaled = src.w != dst.w || src.h != dst.h;
    SDL_Rect area;
    if (!Cut(dst, area)) {
        return true; // nothing of it is on the screen: SDL would draw nothing either
    }
    // A scaled copy only when nothing of it is cut (SDL moves the samples of a cut one) and
    // blended (SDL stretches an unblended one another way); nearest, as SDL's blended stretch.
    if (scaled && (mode != SDL_BLENDMODE_BLEND || scaleMode != SDL_ScaleModeNearest ||
                   area.x != dst.x || area.y != dst.y || area.w != dst.w || area.h != dst.h)) {
        return false;
    }
    SDL_Rect from =
        scaled ? src : SDL_Rect{src.x + area.x - dst.x, src.y + area.y - dst.y, area.w, area.h};
    SDL_RenderFlush(_renderer);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &from, &pixels, &pitch) != 0) {
        return false;
    }
    auto sourceRow = [pixels, pitch](int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                 static_cast<ptrdiff_t>(y) * pitch);
    };
    if (scaled) {
        StretchBlend(sourceRow, src.w, src.h, dst);
    } else {
        for (int y = 0; y < area.h; ++y) {
            uint32_t* row = Row(area.y + y) + area.x;
            if (mode == SDL_BLENDMODE_NONE) {
                std::memcpy(row, sourceRow(y), static_cast<size_t>(area.w) * sizeof(uint32_t));
            } else {
                AlphaCopySpan(row, sourceRow(y), area.w);
            }
        }
    }
    SDL_UnlockTexture(texture);
    return true;
}

template <class SourceRow>
void ScreenSurface::StretchBlend(const SourceRow& sourceRow, int width, int height,
                                 const SDL_Rect& dst) {
    // SDL's stepping in 16.16 fixed point from half a step in, so the same samples.
    const Uint32 stepX = (static_cast<Uint32>(width) << 16) / static_cast<Uint32>(dst.w);
    const Uint32 stepY = (static_cast<Uint32>(height) << 16) / static_cast<Uint32>(dst.h);
    Uint32 y16 = stepY / 2;
    for (int y = 0; y < dst.h; ++y, y16 += stepY) {
        const uint32_t* from = sourceRow(static_cast<int>(y16 >> 16));
        uint32_t* row = Row(dst.y + y) + dst.x;
        Uint32 x16 = stepX / 2;
        for (int x = 0; x < dst.w; ++x, x16 += stepX) {
            const uint32_t s = from[x16 >> 16];
            const uint32_t alpha = s >> 24;
            // Clear and opaque pixels, nearly all of pixel art, come out of the blend unchanged.
            if (alpha == 0xFF) {
                row[x] = s;
            } else if (alpha != 0) {
                row[x] = StretchBlendPixel(s, row[x]);
            }
        }
    }
}

} // namespace engine
