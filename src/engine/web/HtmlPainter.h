// litehtml's document container for the desktop web view: text with SDL_ttf, boxes, borders
// and images with fills and blits into a software surface of 0xRRGGBBAA pixels. Page units
// (CSS pixels) are drawn scale() surface pixels large, so text stays sharp on a dense screen.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/web/WebRequest.h"

#include <litehtml/litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// Final: litehtml's container has no virtual destructor, and the web view deletes it as this type.
class HtmlPainter final : public litehtml::document_container {
public:
    // The stylesheet every page starts from (the HTML defaults a banner needs).
    static const char* MasterStylesheet();

    HtmlPainter() = default;
    HtmlPainter(const HtmlPainter&) = delete;
    HtmlPainter& operator=(const HtmlPainter&) = delete;
    ~HtmlPainter();

    // The page's own address: relative links and images resolve against it.
    void set_pageUrl(const std::string& url) { _baseUrl = url; }
    // Viewport in page units and surface pixels per page unit.
    void SetViewport(int width, int height, float scale);
    float scale() const { return _scale; }

    // Draws the document over the surface, which is cleared to transparent first.
    void Draw(litehtml::document& document, SDL_Surface* surface);
    // True once after images the page asked for have arrived (or failed), so it is drawn again.
    bool ImagesChanged();
    // Drops every image download still in flight.
    void AbortImages();
    // The absolute address of the last link tapped, taken once; empty when none.
    std::string TakeClickedLink();
    // url resolved against the page's address.
    std::string Resolve(const std::string& url) const;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base_url) override;
    // External stylesheets are not fetched: a banner carries its style inline.
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override;
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool,
                  bool) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                   const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct PageImage {
        WebRequestPtr request; // until it is done
        Sprite sprite;         // null until decoded, and for an image that failed
    };

    // Page units to surface pixels.
    int Px(int units) const;
    // Fills the rectangle (surface pixels) inside the clip, blending a translucent colour.
    void Fill(SDL_Surface* surface, int x, int y, int w, int h, litehtml::web_color color) const;
    void ApplyClip(SDL_Surface* surface) const;
    std::string ImageUrl(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;
    const PageImage* FindImage(const litehtml::tchar_t* src,
                               const litehtml::tchar_t* baseurl) const;

    std::string _baseUrl;
    int _width = 0;
    int _height = 0;
    float _scale = 1.0f;
    SDL_Surface* _surface = nullptr; // while drawing
    std::vector<litehtml::position> _clips;
    std::map<std::string, PageImage> _images; // by absolute address
    std::string _clicked;
};

} // namespace engine
