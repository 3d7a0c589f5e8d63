// Draws engine::Text labels. A label's rich text is laid out and rasterised at its final pixel
// size (font size times the root canvas's scale factor) into pixels kept per label; they are
// made again only when the label's revision, that scale factor or its wrap width change, so an
// unchanged label draws without allocating. The RGB of the label's colour is baked into its
// untagged words, as an untinted copy is several times cheaper on the software renderer; a
// label whose colour changes is drawn white and tinted until its colour holds still for
// SteadyDrawsToBake draws (one rendering each way), a colour-tagged one is rendered again. A label
// is rasterised into one shared buffer that it lends until its texture is refilled (a new texture
// only when the text outgrows it), so labels first shown or changed during play allocate nothing
// once that buffer has grown to the largest label. The records of destroyed labels are let go.
#pragma once

#include "engine/render/FontCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;

namespace engine {

class ScreenSurface;
class Text;
class TextureCache;

class TextRenderer {
public:
    // Room made up front for this many labels, so a label first shown during play does not
    // allocate its record.
    static constexpr size_t ReservedLabels = 512;
    // The shared raster buffer starts this big (pixels): a paragraph on a tall phone.
    static constexpr size_t ReservedPixels = 512 * 1024;
    static constexpr size_t SpareRecords = 256;
    static constexpr int SteadyDrawsToBake = 30;

    static TextRenderer& Instance();

    // Draws the label into the renderer's current target, screenHeight pixels high; textures
    // holds the uploaded copies; direct (may be null) takes the copy when it can. Nothing is
    // drawn for an empty or fully faded label: false.
    bool Draw(SDL_Renderer* renderer, TextureCache& textures, const Text& text, int screenHeight,
              ScreenSurface* direct = nullptr);
    // The label's pixels at scaleFactor screen pixels per canvas unit, rendered first when
    // anything changed; nullptr when it shows nothing (no text, no font).
    const Sprite& Rendered(const Text& text, float scaleFactor);
    // Screen pixels per canvas unit of the root canvas above the label; 1 without one.
    static float ScaleFactorOf(const Text& text);

    FontCache& fonts() { return _fonts; }
    // Labels rasterised so far, over the program's life.
    uint64_t renderCount() const { return _renderCount; }
    size_t cachedLabels() const { return _entries.size(); }
    // Forgets every label's pixels.
    void Clear() { _entries.clear(); }

private:
    TextRenderer();

    struct Entry {
        const Text* key = nullptr;
        std::weak_ptr<int> alive; // the label's token: a new label may reuse the address
        uint64_t revision = 0;
        float scale = 0.0f;
        float wrapWidth = 0.0f; // pixels; 0 when the label does not wrap
        // Colour tags colour some words: the label's RGB is in the pixels, not a draw tint.
        bool colorTagged = false;
        // The label's RGB is in the pixels (always, with tags); else they are white.
        bool baked = true;
        int steadyDraws = 0; // while white: draws since labelColor's RGB last changed
        Color labelColor;
        std::shared_ptr<SpriteData> pixels; // kept for the label's life (size, revision)
        Sprite sprite;                      // pixels, or nullptr while it shows nothing
        bool lent = false;                  // pixels holds the shared buffer, not yet uploaded
    };

    // Lays out and rasterises the label into its entry's pixels, filling the entry's colour
    // facts along the way; false when it shows nothing.
    bool Render(const Text& text, float scaleFactor, float wrapWidth, Entry& entry);
    Entry* Find(const Text& text);
    void DropDestroyed();

    FontCache _fonts;
    TextLayout _layout;
    std::vector<RichTextRun> _runs;
    std::string _scratch;
    std::vector<Entry> _entries; // sorted by key
    // Records of destroyed labels, taken by the next new label (with their textures).
    std::vector<std::shared_ptr<SpriteData>> _spare;
    std::vector<uint32_t> _pixels; // the shared raster buffer while no label borrows it
    uint64_t _renderCount = 0;
};

} // namespace engine
