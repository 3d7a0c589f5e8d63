// Label pixels: rich text parsed, laid out, each piece rasterised by SDL_ttf in white and
// blended in its run's colour; the label's own colour is blended into the untagged words, or,
// while it changes, tints the white texture when it is drawn.
#include "engine/render/TextRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Larger blocks are cut: textures that big are refused by some renderers.
constexpr int MaxTextureSide = 4096;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

bool SameRgb(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Straight-alpha "over" of white glyph coverage, in colour, onto 0xRRGGBBAA pixels.
void Blend(SpriteData& dst, const SDL_Surface& glyphs, int ox, int oy, Color color) {
    for (int y = 0; y < glyphs.h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) {
            continue;
        }
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(glyphs.pixels) + static_cast<ptrdiff_t>(y) * glyphs.pitch);
        for (int x = 0; x < glyphs.w; ++x) {
            int dx = ox + x;
            float sa = static_cast<float>(row[x] >> 24) / 255.0f * Mathf::Clamp01(color.a);
            if (dx < 0 || dx >= dst.width || sa <= 0.0f) {
                continue;
            }
            uint32_t& d = dst.pixels[static_cast<size_t>(dy) * static_cast<size_t>(dst.width) +
                                     static_cast<size_t>(dx)];
            float da = static_cast<float>(d & 0xFF) / 255.0f;
            float oa = sa + da * (1.0f - sa);
            auto mix = [&](float s, int shift) {
                float dc = static_cast<float>((d >> shift) & 0xFF) / 255.0f;
                return (Mathf::Clamp01(s) * sa + dc * da * (1.0f - sa)) / oa;
            };
            d = static_cast<uint32_t>(ToByte(mix(color.r, 24))) << 24 |
                static_cast<uint32_t>(ToByte(mix(color.g, 16))) << 16 |
                static_cast<uint32_t>(ToByte(mix(color.b, 8))) << 8 | ToByte(oa);
        }
    }
}

} // namespace

TextRenderer::TextRenderer() {
    _entries.reserve(ReservedLabels);
    _spare.reserve(ReservedLabels);
    _pixels.reserve(ReservedPixels);
    // Records for labels first shown during play (pools, popups) are made here, not then.
    while (_spare.size() < SpareRecords) {
        _spare.push_back(std::make_shared<SpriteData>());
        _spare.back()->name = "text";
    }
}

TextRenderer& TextRenderer::Instance() {
    static TextRenderer instance;
    return instance;
}

float TextRenderer::ScaleFactorOf(const Text& text) {
    float scale = 1.0f;
    // The outermost canvas lays out everything below it; nested ones keep a factor of 1.
    for (const GameObject* o = text.gameObject(); o != nullptr; o = o->parentObject()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            scale = canvas->scaleFactor();
        }
    }
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

bool TextRenderer::Draw(SDL_Renderer* renderer, TextureCache& textures, const Text& text,
                        int screenHeight, ScreenSurface* direct) {
    const RectTransform* rt = text.rectTransform();
    Color c = text.color();
    if (rt == nullptr || ToByte(c.a) == 0 || text.text().empty()) {
        return false;
    }
    float scale = ScaleFactorOf(text);
    const Sprite& sprite = Rendered(text, scale);
    SDL_Texture* texture = sprite != nullptr ? textures.Get(sprite) : nullptr;
    Entry* entry = Find(text);
    if (texture == nullptr && sprite != nullptr && entry != nullptr && !entry->lent) {
        // Its pixels went back to the shared buffer, and this cache has no texture of them
        // (a new display): rasterise again.
        entry->revision = ~text.revision();
        texture = textures.Get(Rendered(text, scale));
    }
    if (entry != nullptr && entry->lent && texture != nullptr) {
        entry->pixels->pixels.swap(_pixels);
        entry->lent = false;
    }
    if (texture == nullptr) {
        return false;
    }
    // The block sits in the label's rect by the alignment, in the rect's own units; text
    // overflows the rect rather than being cut.
    int align = static_cast<int>(text.alignment());
    float ax = static_cast<float>(align % 3) * 0.5f;
    float ay = 1.0f - static_cast<float>(align / 3) * 0.5f;
    float w = static_cast<float>(sprite->width) / scale;
    float h = static_cast<float>(sprite->height) / scale;
    Rect r = rt->rect();
    float x0 = r.x + (r.width - w) * ax;
    float y0 = r.y + (r.height - h) * ay;
    Vector3 bl = rt->TransformPoint({x0, y0, 0.0f});
    Vector3 br = rt->TransformPoint({x0 + w, y0, 0.0f});
    Vector3 tl = rt->TransformPoint({x0, y0 + h, 0.0f});
    Vector3 tr = rt->TransformPoint({x0 + w, y0 + h, 0.0f});
    float minX = std::min({bl.x, br.x, tl.x, tr.x});
    float maxX = std::max({bl.x, br.x, tl.x, tr.x});
    float minY = std::min({bl.y, br.y, tl.y, tr.y});
    float maxY = std::max({bl.y, br.y, tl.y, tr.y});
    // Whole-pixel corner and, unless the label is scaled, the texture's exact size: crisp.
    int left = static_cast<int>(std::lround(minX));
    int top = screenHeight - static_cast<int>(std::lround(maxY));
    int width = std::abs(maxX - minX - static_cast<float>(sprite->width)) < 0.5f
                    ? sprite->width
                    : static_cast<int>(std::lround(maxX)) - left;
    int height = std::abs(maxY - minY - static_cast<float>(sprite->height)) < 0.5f
                     ? sprite->height
                     : screenHeight - static_cast<int>(std::lround(minY)) - top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    int flip = SDL_FLIP_NONE;
    if (br.x < bl.x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (tl.y < bl.y) {
        flip |= SDL_FLIP_VERTICAL;
    }
    SDL_Rect dst{left, top, width, height};
    // Smooth when a tween scales the label; an unscaled copy is exact either way.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Baked pixels keep their colours; the label's alpha fades every word.
    Color tint = entry != nullptr && entry->baked ? Color::white() : c;
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(c.a));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The texture may be larger than the label's pixels (it keeps its size as texts change).
    SDL_Rect src{0, 0, sprite->width, sprite->height};
    TextureCache::Copy(renderer, texture, src, dst, flip, direct);
    return true;
}

const Sprite& TextRenderer::Rendered(const Text& text, float scaleFactor) {
    float wrapWidth = 0.0f;
    if (const RectTransform* rt = text.rectTransform(); rt != nullptr && text.wrap()) {
        wrapWidth = std::max(1.0f, std::round(rt->rect().width * scaleFactor));
    }
    auto byKey = [](const Entry& e, const Text* key) { return e.key < key; };
    auto it = std::lower_bound(_entries.begin(), _entries.end(), &text, byKey);
    bool found = it != _entries.end() && it->key == &text;
    bool bake = true;
    if (found && !it->alive.expired() && it->revision == text.revision() &&
        it->scale == scaleFactor && it->wrapWidth == wrapWidth) {
        const bool sameRgb = SameRgb(it->labelColor, text.color());
        if (it->baked && sameRgb) {
            return it->sprite;
        }
        if (!it->baked) {
            // White pixels tinted by a changing colour: baked again once it holds still.
            if (!sameRgb) {
                it->labelColor = text.color();
                it->steadyDraws = 0;
                return it->sprite;
            }
            if (++it->steadyDraws < SteadyDrawsToBake) {
                return it->sprite;
            }
        } else {
            // A baked colour changed: white pixels to tint, unless tags need the colour inside.
            bake = false;
        }
    } else if (found && !it->alive.expired()) {
        // New text or size: a label whose colour is changing stays white.
        bake = it->baked || it->steadyDraws >= SteadyDrawsToBake;
    }
    if (!found || it->alive.expired()) {
        // Rendering is rare next to drawing, so it pays for sweeping out destroyed labels.
        DropDestroyed();
        it = std::lower_bound(_entries.begin(), _entries.end(), &text, byKey);
        if (it == _entries.end() || it->key != &text) {
            it = _entries.insert(it, Entry{});
            it->key = &text;
        }
    }
    Entry& entry = *it;
    entry.alive = text.aliveToken();
    entry.revision = text.revision();
    entry.scale = scaleFactor;
    entry.wrapWidth = wrapWidth;
    if (entry.pixels == nullptr && !_spare.empty()) {
        entry.pixels = std::move(_spare.back());
        _spare.pop_back();
    }
    if (entry.pixels == nullptr) {
        entry.pixels = std::make_shared<SpriteData>();
        entry.pixels->name = "text";
    }
    if (!entry.lent) {
        entry.pixels->pixels.swap(_pixels);
        entry.lent = true;
    }
    entry.baked = bake;
    entry.steadyDraws = 0;
    bool shows = Render(text, scaleFactor, wrapWidth, entry);
    ++entry.pixels->revision;
    entry.sprite = shows ? entry.pixels : nullptr;
    if (!shows) {
        entry.pixels->pixels.swap(_pixels);
        entry.lent = false;
    }
    return entry.sprite;
}

bool TextRenderer::Render(const Text& text, float scaleFactor, float wrapWidth, Entry& entry) {
    ++_renderCount;
    SpriteData& pixels = *entry.pixels;
    RichText::Parse(text.text(), text.fontSize(), text.bold(), _runs);
    entry.colorTagged = std::any_of(_runs.begin(), _runs.end(),
                                    [](const RichTextRun& run) { return run.colorTagged; });
    entry.labelColor = text.color();
    entry.baked = entry.baked || entry.colorTagged;
    Color plain = Color::white();
    if (entry.baked) {
        plain = {entry.labelColor.r, entry.labelColor.g, entry.labelColor.b, 1.0f};
    }
    _fonts.Trim();
    float alignX = static_cast<float>(static_cast<int>(text.alignment()) % 3) * 0.5f;
    _layout.Build(text.text(), _runs, scaleFactor, wrapWidth, alignX, _fonts);
    int w = std::min(_layout.width(), MaxTextureSide);
    int h = std::min(_layout.height(), MaxTextureSide);
    if (w <= 0 || h <= 0) {
        return false;
    }
    pixels.width = w;
    pixels.height = h;
    size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (pixels.pixels.capacity() < count) {
        // Half again as much as needed: a growing score refills rather than reallocates.
        pixels.pixels.reserve(count + count / 2);
    }
    pixels.pixels.assign(count, 0u);
    pixels.pixelsPerUnit = scaleFactor;
    for (const TextPiece& piece : _layout.pieces()) {
        _scratch.assign(text.text(), piece.begin, piece.length);
        SDL_Surface* glyphs =
            TTF_RenderUTF8_Blended(piece.face, _scratch.c_str(), SDL_Color{255, 255, 255, 255});
        if (glyphs == nullptr) {
            continue;
        }
        if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyphs);
            glyphs = converted;
            if (glyphs == nullptr) {
                continue;
            }
        }
        SDL_LockSurface(glyphs);
        const RichTextRun& run = _runs[static_cast<size_t>(piece.run)];
        Blend(pixels, *glyphs, piece.x, piece.y, run.colorTagged ? run.color : plain);
        SDL_UnlockSurface(glyphs);
        SDL_FreeSurface(glyphs);
    }
    return true;
}

TextRenderer::Entry* TextRenderer::Find(const Text& text) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), &text,
                               [](const Entry& e, const Text* key) { return e.key < key; });
    return it != _entries.end() && it->key == &text ? &*it : nullptr;
}

void TextRenderer::DropDestroyed() {
    auto dead = std::remove_if(_entries.begin(), _entries.end(), [this](Entry& e) {
        if (!e.alive.expired()) {
            return false;
        }
        e.sprite.reset();
        if (e.lent && e.pixels != nullptr) {
            e.pixels->pixels.swap(_pixels);
            e.lent = false;
        }
        // Held elsewhere (a caller of Rendered), the pixels are left to that holder.
        if (e.pixels != nullptr && e.pixels.use_count() == 1 && _spare.size() < ReservedLabels) {
            _spare.push_back(std::move(e.pixels));
        }
        return true;
    });
    _entries.erase(dead, _entries.end());
}

} // namespace engine
