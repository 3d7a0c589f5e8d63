// Font lookup (settings, then installed packages) and the faces opened through SDL_ttf.
#include "engine/render/FontCache.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

// Keeps the open faces bounded when labels go through many sizes (tweened font sizes).
constexpr size_t MaxOpenFaces = 24;

// The error_code overload reports a failed lookup as false instead of throwing, and an unset path
// counts as no file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A relative path in the settings names a file inside the data folder.
std::string FromSettings(const char* key) {
    std::string path = Settings::GetString("ui", key);
    // An empty setting is returned as it is; joined to the data folder it would no longer read as
    // unset, and Load would warn about a missing font.
    if (!path.empty() && std::filesystem::path(path).is_relative()) {
        path = Application::dataPath() + "/" + path;
    }
    return path;
}

} // namespace

FontCache::~FontCache() {
    // Faces have to be closed while SDL_ttf is still running, so this comes before TTF_Quit, which
    // is called only if Load started the library here.
    CloseAll();
    if (_ttfStarted) {
        TTF_Quit();
    }
}

const std::vector<FontFiles>& FontCache::KnownFonts() {
    static const std::vector<FontFiles> known = {
        {"/usr/share/fonts/truetype/play/Play-Regular.ttf",
         "/usr/share/fonts/truetype/play/Play-Bold.ttf"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    };
    return known;
}

bool FontCache::Load() {
    // Later calls repeat the first outcome without touching the disk; an empty regular path stands
    // for every kind of failure.
    if (_looked) {
        return !_files.regular.empty();
    }
    // Set before anything can fail, so a failed search is neither repeated nor reported again
    // until Reset.
    _looked = true;
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            std::fprintf(stderr, "text: SDL_ttf cannot start (%s); labels draw nothing\n",
                         TTF_GetError());
            return false;
        }
        _ttfStarted = true;
    }
    std::string font = FromSettings("font");
    if (IsFile(font)) {
        std::string bold = FromSettings("boldFont");
        // A settings font takes its bold file from the settings alone, never from the candidates.
        // A missing bold file is stored as empty, which makes Get embolden the regular face.
        _files = {font, IsFile(bold) ? bold : ""};
        return true;
    }
    if (!font.empty()) {
        std::fprintf(stderr, "text: the font %s named in settings.json \"ui\" is missing\n",
                     font.c_str());
    }
    const std::vector<FontFiles>& candidates = _candidates.empty() ? KnownFonts() : _candidates;
    for (const FontFiles& c : candidates) {
        if (IsFile(c.regular)) {
            _files = {c.regular, IsFile(c.bold) ? c.bold : ""};
            return true;
        }
    }
    std::string looked;
    for (const FontFiles& c : candidates) {
        looked += (looked.empty() ? "" : ", ") + c.regular;
    }
    std::fprintf(stderr,
                 "text: no font found (looked for %s); install fonts-play or name a font file in "
                 "settings.json \"ui\": {\"font\": ...}; labels draw nothing\n",
                 looked.c_str());
    return false;
}

const std::string& FontCache::regularPath() {
    Load();
    return _files.regular;
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
    if (!Load()) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    // The weight sits in the lowest bit, so the two weights of a size never collide: size 24 gives
    // 48 for regular and 49 for bold.
    uint32_t key = static_cast<uint32_t>(pixelSize) << 1 | (bold ? 1u : 0u);
    if (auto it = _faces.find(key); it != _faces.end()) {
        return it->second;
    }
    bool boldFile = bold && !_files.bold.empty();
    const std::string& path = boldFile ? _files.bold : _files.regular;
    TTF_Font* face = TTF_OpenFont(path.c_str(), pixelSize);
    if (face == nullptr) {
        std::fprintf(stderr, "text: cannot open the font %s: %s\n", path.c_str(), TTF_GetError());
    } else if (bold && !boldFile) {
        // The style belongs to the face, and bold has its own map entry, so the regular face of
        // this size keeps its plain look.
        TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    }
    // A face that failed stays null in the map, so the message comes once per size.
    _faces[key] = face;
    return face;
}

void FontCache::Trim() {
    // It is all or nothing: 24 entries stay, 25 close every face, and pointers handed out by Get
    // are then dead. Sizes that failed to open count too, and are tried again afterwards.
    if (_faces.size() > MaxOpenFaces) {
        CloseAll();
    }
}

void FontCache::Reset() {
    CloseAll();
    // _ttfStarted is left alone, so the destructor still pairs TTF_Quit with the earlier TTF_Init.
    _files = {};
    _looked = false;
}

void FontCache::SetCandidates(std::vector<FontFiles> candidates) {
    _candidates = std::move(candidates);
    Reset();
}

void FontCache::CloseAll() {
    for (auto& [key, face] : _faces) {
        if (face != nullptr) {
            TTF_CloseFont(face);
        }
    }
    _faces.clear();
}

} // namespace engine
