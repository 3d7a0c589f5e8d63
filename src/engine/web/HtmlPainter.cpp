// Painting a litehtml page with SDL: faces opened per size from the UI font, translucent fills
// blended by hand (SDL_FillRect stores), text and images blitted with SDL's blending.
#include "engine/web/HtmlPainter.h"

#include "engine/render/TextRenderer.h"

#include <litehtml/url.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// Gives litehtml its fonts, text widths, images and drawing on an SDL surface. litehtml works in
// page units; SetViewport stores the scale, and Px converts to pixels when something is drawn or a
// font opened. Draw passes the surface to the document, which calls back into the drawing and clip
// methods. Images load in the background: load_image starts a request, ImagesChanged collects the
// results, and until then lookups find nothing. Font handles are heap objects that pair an SDL
// font with the scale it was opened at.
struct Face {
    TTF_Font* font = nullptr;
    float scale = 1.0f;
};

Face* AsFace(litehtml::uint_ptr font) {
    return reinterpret_cast<Face*>(font);
}

SDL_Surface* AsSurface(litehtml::uint_ptr hdc) {
    return reinterpret_cast<SDL_Surface*>(hdc);
}

// Mixes a colour over a pixel with red in the top byte and alpha in the lowest, by the formula of
// SDL_BLENDMODE_BLEND. Adding 127 rounds to nearest: white at alpha 128 over opaque black gives
// 128 per channel, and alpha 128 + 127 = 255, so an opaque pixel stays opaque.
uint32_t Blend(uint32_t dst, litehtml::web_color c) {
    const uint32_t a = c.alpha;
    const auto mix = [a](uint32_t s, uint32_t d) { return (s * a + d * (255 - a) + 127) / 255; };
    const uint32_t r = mix(c.red, dst >> 24);
    const uint32_t g = mix(c.green, (dst >> 16) & 0xff);
    const uint32_t b = mix(c.blue, (dst >> 8) & 0xff);
    const uint32_t outA = a + ((dst & 0xff) * (255 - a) + 127) / 255;
    return r << 24 | g << 16 | b << 8 | outA;
}

} // namespace

// The element defaults a browser would supply. The text is a literal with static lifetime, so
// callers must not free it.
const char* HtmlPainter::MasterStylesheet() {
    return R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3,
h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section,
article, aside, main, figure { display: block; }
head, script, style, title, link, meta, noscript, template { display: none; }
body { margin: 8px; }
p, blockquote, ul, ol, dl, pre { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
small { font-size: .83em; }
big { font-size: 1.17em; }
center { text-align: center; }
a { color: #0000EE; text-decoration: underline; cursor: pointer; }
ul, ol { padding-left: 40px; }
li { display: list-item; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
img { display: inline-block; }
br { display: block; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
hr { border: 1px inset; margin: .5em auto; }
)css";
}

HtmlPainter::~HtmlPainter() {
    AbortImages();
}

void HtmlPainter::SetViewport(int width, int height, float scale) {
    _width = width;
    _height = height;
    // Font metrics are divided by the scale, so zero or less falls back to 1.
    _scale = scale > 0.0f ? scale : 1.0f;
}

// Halves round away from zero: 3 units at scale 1.5 are 4.5, hence 5 pixels, and -3 units give -5.
int HtmlPainter::Px(int units) const {
    return static_cast<int>(std::lround(static_cast<float>(units) * _scale));
}

void HtmlPainter::Draw(litehtml::document& document, SDL_Surface* surface) {
    _surface = surface;
    _clips.clear();
    // SDL_FillRect obeys the clip rectangle, so a clip left on the surface would keep part of the
    // old page.
    SDL_SetClipRect(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0);
    const litehtml::position clip(0, 0, _width, _height);
    document.draw(reinterpret_cast<litehtml::uint_ptr>(surface), 0, 0, &clip);
    SDL_SetClipRect(surface, nullptr);
    // With no surface set, ApplyClip does nothing, so clip calls outside a draw are harmless to
    // old surfaces.
    _surface = nullptr;
}

// Collects finished requests and reports whether there were any, failed ones included. Image sizes
// may differ afterwards, so a true result calls for a new layout as well as a new drawing.
bool HtmlPainter::ImagesChanged() {
    bool changed = false;
    for (auto& [url, image] : _images) {
        if (image.request != nullptr && image.request->isDone()) {
            if (image.request->result() == WebRequest::Result::Success) {
                image.sprite = image.request->sprite();
            }
            // Releasing the request makes each one count once. The map entry stays even after a
            // failure, so load_image does not ask for that address again.
            image.request.reset();
            changed = true;
        }
    }
    return changed;
}

void HtmlPainter::AbortImages() {
    for (auto& [url, image] : _images) {
        if (image.request != nullptr) {
            image.request->Abort();
            image.request.reset();
        }
    }
}

std::string HtmlPainter::TakeClickedLink() {
    // Leaves an empty string behind, so one click is handed out once.
    return std::exchange(_clicked, std::string());
}

// With a base of dir/page.html, img.png becomes dir/img.png; without a base the address is
// returned unchanged.
std::string HtmlPainter::Resolve(const std::string& url) const {
    if (_baseUrl.empty()) {
        return url;
    }
    return litehtml::resolve(litehtml::url(_baseUrl), litehtml::url(url)).string();
}

// Resolves first against the given base, then against the page's own. Loading and lookup both
// build their map key here and must keep doing so to find the same entry. src must not be null.
std::string HtmlPainter::ImageUrl(const litehtml::tchar_t* src,
                                  const litehtml::tchar_t* baseurl) const {
    if (baseurl == nullptr || *baseurl == '\0') {
        return Resolve(src);
    }
    return Resolve(litehtml::resolve(litehtml::url(baseurl), litehtml::url(src)).string());
}

// The requested family is ignored: each face comes from the regular UI font, with bold, italic and
// lines added by SDL_ttf. Returns 0 on failure, a handle the text methods and delete_font accept.
litehtml::uint_ptr HtmlPainter::create_font(const litehtml::tchar_t*, int size, int weight,
                                            litehtml::font_style italic, unsigned int decoration,
                                            litehtml::font_metrics* fm) {
    const std::string& path = TextRenderer::Instance().fonts().regularPath();
    if (path.empty()) {
        return 0;
    }
    // A size that rounds to 0 pixels is raised to 1, and a huge one is held to the cache's limit.
    const int pixels = std::clamp(Px(size), 1, FontCache::MaxPixelSize);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (font == nullptr) {
        return 0;
    }
    int style = TTF_STYLE_NORMAL;
    style |= weight >= 600 ? TTF_STYLE_BOLD : 0;
    style |= italic == litehtml::fontStyleItalic ? TTF_STYLE_ITALIC : 0;
    style |= (decoration & litehtml::font_decoration_underline) != 0 ? TTF_STYLE_UNDERLINE : 0;
    style |=
        (decoration & litehtml::font_decoration_linethrough) != 0 ? TTF_STYLE_STRIKETHROUGH : 0;
    TTF_SetFontStyle(font, style);
    if (fm != nullptr) {
        const auto units = [this](int px) {
            return static_cast<int>(std::lround(static_cast<float>(px) / _scale));
        };
        fm->ascent = units(TTF_FontAscent(font));
        // SDL_ttf gives the descent as a negative number below the baseline, while litehtml
        // expects a positive distance.
        fm->descent = units(-TTF_FontDescent(font));
        fm->height = units(TTF_FontHeight(font));
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        // The top of the letter x is the x-height; a font that cannot measure it gets half the
        // ascent.
        fm->x_height = TTF_GlyphMetrics(font, 'x', &minX, &maxX, &minY, &maxY, &advance) == 0
                           ? units(maxY)
                           : fm->ascent / 2;
        // Underlined or struck text needs its spaces drawn too, or the line would break between
        // words.
        fm->draw_spaces = (style & (TTF_STYLE_UNDERLINE | TTF_STYLE_STRIKETHROUGH)) != 0;
    }
    // Ownership goes to the caller, and delete_font closes the font and frees the Face.
    return reinterpret_cast<litehtml::uint_ptr>(new Face{font, _scale});
}

void HtmlPainter::delete_font(litehtml::uint_ptr font) {
    if (Face* face = AsFace(font)) {
        TTF_CloseFont(face->font);
        delete face;
    }
}

int HtmlPainter::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
    const Face* face = AsFace(font);
    int width = 0;
    if (face == nullptr || TTF_SizeUTF8(face->font, text, &width, nullptr) != 0) {
        return 0;
    }
    // Uses the scale the face was opened at and not the current one, so widths stay right after
    // SetViewport changes it: 45 pixels at 1.5 are 30 units.
    return static_cast<int>(std::lround(static_cast<float>(width) / face->scale));
}

void HtmlPainter::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                            litehtml::uint_ptr font, litehtml::web_color color,
                            const litehtml::position& pos) {
    const Face* face = AsFace(font);
    if (face == nullptr || text == nullptr || *text == '\0') {
        return;
    }
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(face->font, text, {color.red, color.green, color.blue, color.alpha});
    if (glyphs == nullptr) {
        return;
    }
    // SDL_BlitSurface takes only the position from this rectangle; the glyphs are already at their
    // final pixel size.
    SDL_Rect dst{Px(pos.x), Px(pos.y), glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, AsSurface(hdc), &dst);
    SDL_FreeSurface(glyphs);
}

int HtmlPainter::pt_to_px(int pt) const {
    // CSS has 96 pixels and 72 points to the inch, so 12 points are 16 pixels. Multiplying first
    // matters, as 12 / 72 is 0 in integers.
    return pt * 96 / 72;
}

int HtmlPainter::get_default_font_size() const {
    return 16;
}

const litehtml::tchar_t* HtmlPainter::get_default_font_name() const {
    return "sans-serif";
}

void HtmlPainter::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    if (marker.marker_type == litehtml::list_style_type_none) {
        return;
    }
    const litehtml::position& p = marker.pos;
    // The minimum of 1 keeps a small marker visible when its size rounds to 0 pixels.
    Fill(AsSurface(hdc), Px(p.x), Px(p.y), std::max(1, Px(p.width)), std::max(1, Px(p.height)),
         marker.color);
}

void HtmlPainter::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    const std::string url = ImageUrl(src, baseurl);
    // The entry exists from the first request on, so an image used many times on a page is fetched
    // once.
    if (_images.contains(url)) {
        return;
    }
    PageImage& image = _images[url];
    image.request = WebRequest::GetTexture(url);
    (void)image.request->Send();
}

// Returns null until the sprite has arrived, so callers treat loading, failed and unknown images
// alike.
const HtmlPainter::PageImage* HtmlPainter::FindImage(const litehtml::tchar_t* src,
                                                     const litehtml::tchar_t* baseurl) const {
    auto it = _images.find(ImageUrl(src, baseurl));
    return it != _images.end() && it->second.sprite != nullptr ? &it->second : nullptr;
}

// An image that is not there yet measures 0 by 0, and its box gets its natural size only at a
// layout after ImagesChanged.
void HtmlPainter::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                 litehtml::size& sz) {
    const PageImage* image = FindImage(src, baseurl);
    sz.width = image != nullptr ? image->sprite->width : 0;
    sz.height = image != nullptr ? image->sprite->height : 0;
}

void HtmlPainter::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    SDL_Surface* surface = AsSurface(hdc);
    const litehtml::position& box = bg.clip_box;
    if (bg.color.alpha > 0) {
        Fill(surface, Px(box.x), Px(box.y), Px(box.width), Px(box.height), bg.color);
    }
    if (bg.image.empty()) {
        return;
    }
    const PageImage* image = FindImage(bg.image.c_str(), bg.baseurl.c_str());
    if (image == nullptr) {
        return;
    }
    // Drawn once at its place (no tiling), cut to the clip box.
    const SpriteData& sprite = *image->sprite;
    // The surface borrows the sprite's pixels without copying, so it must be freed before the
    // sprite goes. The const_cast is needed by SDL's signature; the surface is only read from.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(sprite.pixels.data()), sprite.width, sprite.height, 32,
        sprite.width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (source == nullptr) {
        return;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_Rect clip{Px(box.x), Px(box.y), Px(box.width), Px(box.height)};
    SDL_Rect outer;
    SDL_GetClipRect(surface, &outer);
    SDL_Rect inner;
    // The box is cut to the clip already in force, so an image cannot spill out of an enclosing
    // clipped element; that clip is put back afterwards.
    if (SDL_IntersectRect(&clip, &outer, &inner) == SDL_TRUE) {
        SDL_SetClipRect(surface, &inner);
        SDL_Rect dst{Px(bg.position_x), Px(bg.position_y), Px(bg.image_size.width),
                     Px(bg.image_size.height)};
        SDL_BlitScaled(source, nullptr, surface, &dst);
        SDL_SetClipRect(surface, &outer);
    }
    SDL_FreeSurface(source);
}

void HtmlPainter::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                               const litehtml::position& p, bool) {
    SDL_Surface* surface = AsSurface(hdc);
    const auto visible = [](const litehtml::border& b) {
        return b.width > 0 && b.style != litehtml::border_style_none &&
               b.style != litehtml::border_style_hidden;
    };
    // Edges are rounded, not sizes, so touching boxes share an edge. At scale 1.5, x 1 and width 3
    // give edges 2 and 6, which is 4 pixels, where Px(3) alone would give 5.
    const int left = Px(p.x), top = Px(p.y), right = Px(p.right()), bottom = Px(p.bottom());
    if (visible(borders.top)) {
        Fill(surface, left, top, right - left, Px(borders.top.width), borders.top.color);
    }
    if (visible(borders.bottom)) {
        const int h = Px(borders.bottom.width);
        Fill(surface, left, bottom - h, right - left, h, borders.bottom.color);
    }
    // The side borders run the full height and are painted after top and bottom, so opaque ones
    // cover the corners.
    if (visible(borders.left)) {
        Fill(surface, left, top, Px(borders.left.width), bottom - top, borders.left.color);
    }
    if (visible(borders.right)) {
        const int w = Px(borders.right.width);
        Fill(surface, right - w, top, w, bottom - top, borders.right.color);
    }
}

void HtmlPainter::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url != nullptr && *base_url != '\0') {
        // A relative base is resolved against the one already set, so successive calls build on
        // each other.
        _baseUrl = Resolve(base_url);
    }
}

// Only remembers the address; a second click before TakeClickedLink replaces the first.
void HtmlPainter::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    if (url != nullptr && *url != '\0') {
        _clicked = Resolve(url);
    }
}

void HtmlPainter::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (tt == litehtml::text_transform_uppercase) {
        // The character functions need a non-negative value, hence unsigned char. They work byte
        // by byte, so in the default C locale only ASCII letters change.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    } else if (tt == litehtml::text_transform_lowercase) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
}

void HtmlPainter::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool,
                           bool) {
    // Stored in page units; ApplyClip converts to pixels. Rounded corners are ignored.
    _clips.push_back(pos);
    ApplyClip(_surface);
}

void HtmlPainter::del_clip() {
    if (!_clips.empty()) {
        _clips.pop_back();
    }
    ApplyClip(_surface);
}

// SDL keeps a single clip rectangle, so the whole stack is intersected afresh on each push and
// pop; that is how a pop widens the clip again.
void HtmlPainter::ApplyClip(SDL_Surface* surface) const {
    if (surface == nullptr) {
        return;
    }
    SDL_Rect clip{0, 0, surface->w, surface->h};
    for (const litehtml::position& p : _clips) {
        SDL_Rect box{Px(p.x), Px(p.y), Px(p.width), Px(p.height)};
        if (SDL_IntersectRect(&clip, &box, &clip) != SDL_TRUE) {
            // An empty rectangle lets nothing through, while a null one would switch clipping off.
            // No further box can enlarge it, so the loop ends.
            clip = {0, 0, 0, 0};
            break;
        }
    }
    SDL_SetClipRect(surface, &clip);
}

// Takes pixels, not page units. The surface must have 32-bit pixels in the layout Blend expects,
// with memory that can be written directly.
void HtmlPainter::Fill(SDL_Surface* surface, int x, int y, int w, int h,
                       litehtml::web_color color) const {
    SDL_Rect clip;
    SDL_GetClipRect(surface, &clip);
    SDL_Rect box{x, y, w, h};
    // The loop below writes memory itself, so the clip has to be applied by hand; it also keeps
    // the box inside the surface.
    if (color.alpha == 0 || SDL_IntersectRect(&box, &clip, &box) != SDL_TRUE) {
        return;
    }
    if (color.alpha == 255) {
        SDL_FillRect(surface, &box,
                     SDL_MapRGBA(surface->format, color.red, color.green, color.blue, 255));
        return;
    }
    for (int row = box.y; row < box.y + box.h; ++row) {
        // The pitch counts bytes and may include padding, so the row offset is added before the
        // cast to 32-bit pixels.
        auto* pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                   row * surface->pitch);
        for (int col = box.x; col < box.x + box.w; ++col) {
            pixels[col] = Blend(pixels[col], color);
        }
    }
}

void HtmlPainter::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, _width, _height);
}

void HtmlPainter::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = _width;
    media.height = _height;
    media.device_width = _width;
    media.device_height = _height;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // Scale 1 stands for the CSS 96 dots per inch, so scale 1.5 reports 144.
    media.resolution = static_cast<int>(std::lround(96.0f * _scale));
}

void HtmlPainter::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}

} // namespace engine
