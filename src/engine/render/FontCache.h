// The UI font: its files, found once at run time ("ui" settings "font" and "boldFont", else
// the first installed family of a short list), and SDL_ttf faces opened per pixel size and weight.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFiles {
    std::string regular;
    std::string bold; // empty or missing: the regular face is emboldened
};

class FontCache {
public:
    // Pixel sizes are clamped to this, so a stray size tag cannot ask for a giant face.
    static constexpr int MaxPixelSize = 512;

    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // The families looked for, in order: the game's own (fonts-play), then DejaVu.
    static const std::vector<FontFiles>& KnownFonts();

    // Picks the files on first use; false (said once on the console) when there is no font.
    bool Load();
    // Path of the regular face in use, or empty when there is none.
    const std::string& regularPath();
    // The face at that pixel size (clamped to 1..MaxPixelSize); nullptr without a font. Valid
    // until Trim() or Reset().
    TTF_Font* Get(int pixelSize, bool bold);
    // Closes every face once many sizes are open; call only between two layouts.
    void Trim();
    // Closes every face and forgets the files, so the next use looks again (tests, settings).
    void Reset();
    // Replaces the families looked for (tests); an empty list restores KnownFonts().
    void SetCandidates(std::vector<FontFiles> candidates);

private:
    void CloseAll();

    std::vector<FontFiles> _candidates;
    FontFiles _files;
    bool _looked = false;
    bool _ttfStarted = false;
    std::unordered_map<uint32_t, TTF_Font*> _faces; // key: pixel size << 1 | bold
};

} // namespace engine
