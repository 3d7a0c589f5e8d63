// The desktop web view: download, litehtml layout at the rectangle's page size, drawing at
// its screen density into pixels the UI draws like any image, and link taps.
#include "engine/web/WebView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/web/HtmlPainter.h"

#include <litehtml/litehtml.h>

#include <SDL.h>

#include <cmath>

namespace engine {

// The context holds the master stylesheet, loaded once here and used by every document this view
// makes. With no page loaded yet, SetShown(false) leaves the image clear and lets taps through.
WebView::WebView() : _context(std::make_unique<litehtml::context>()) {
    _context->load_master_stylesheet(HtmlPainter::MasterStylesheet());
    SetShown(false);
}

// Delegating gives the copy its own context and no request. The other view's colour carries its
// alpha, which is 1 while it draws a page, so SetShown has to run again after the colour is set.
WebView::WebView(const WebView& other) : WebView() {
    set_color(other.color());
    SetShown(false);
}

WebView::~WebView() {
    _document.reset();
    if (_request != nullptr) {
        _request->Abort();
    }
}

void WebView::LoadURL(const std::string& url) {
    if (_request != nullptr) {
        _request->Abort();
    }
    // The document was created with a bare pointer to the painter, so it has to go before _painter
    // is replaced below.
    _document.reset();
    _html.clear();
    _pixels.reset();
    set_sprite(nullptr);
    _painter = std::make_unique<HtmlPainter>();
    _painter->set_pageUrl(url);
    // Measure only accepts a scale above zero, so a stored scale of 0 can't match and the first
    // LateUpdate after the download is bound to draw.
    _laidOutWidth = _laidOutHeight = 0;
    _laidOutScale = 0.0f;
    _loadError.clear();
    _loadState = LoadState::Loading;
    _request = WebRequest::Get(url);
    (void)_request->Send();
    SetShown(_shown);
}

void WebView::SetShown(bool shown) {
    // _shown keeps what the owner asked for, apart from what can be drawn now. That is why the
    // load steps call SetShown(_shown) again after changing the state or the pixels.
    _shown = shown;
    // The image is see-through and lets taps pass until there is a page to show.
    const bool drawn = shown && _loadState == LoadState::Loaded && _pixels != nullptr;
    Color c = color();
    c.a = drawn ? 1.0f : 0.0f;
    set_color(c);
    set_raycastTarget(drawn);
}

// The old painter and pixels may stay, since the Failed state alone makes SetShown hide the image.
void WebView::Fail(std::string why) {
    _loadState = LoadState::Failed;
    _loadError = std::move(why);
    _document.reset();
    _html.clear();
    SetShown(_shown);
}

bool WebView::Measure(int& width, int& height, float& scale) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return false;
    }
    const Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) {
        return false;
    }
    // Two bottom corners give the scale: a rectangle 400 units wide whose corners land at x 100
    // and 900 has 800 / 400 = 2 pixels per unit. The absolute value keeps this positive for a
    // mirrored rectangle.
    const Vector3 left = rt->TransformPoint({r.x, r.y, 0.0f});
    const Vector3 right = rt->TransformPoint({r.x + r.width, r.y, 0.0f});
    scale = std::abs(right.x - left.x) / r.width;
    width = static_cast<int>(std::lround(r.width));
    height = static_cast<int>(std::lround(r.height));
    return scale > 0.0f && width > 0 && height > 0;
}

WebView::LoadState WebView::Poll() {
    if (_loadState != LoadState::Loading || _request == nullptr || !_request->isDone()) {
        return _loadState;
    }
    // Taking the request out of the member means a finished download is handled once, while the
    // local pointer keeps it alive until its result has been read.
    const WebRequestPtr request = std::exchange(_request, nullptr);
    if (request->result() != WebRequest::Result::Success) {
        Fail(request->result() == WebRequest::Result::ProtocolError
                 ? "status " + std::to_string(request->responseCode())
                 : request->error());
    } else {
        _html = request->text();
        // Nothing shows yet: _pixels is still null until Redraw makes them and calls SetShown.
        _loadState = LoadState::Loaded;
    }
    return _loadState;
}

void WebView::LateUpdate() {
    if (Poll() != LoadState::Loaded) {
        return;
    }
    int width = 0, height = 0;
    float scale = 0.0f;
    if (!Measure(width, height, scale)) {
        return;
    }
    // Asked in its own statement, so that a changed size can't short-circuit the call away.
    const bool images = _painter->ImagesChanged();
    if (images || width != _laidOutWidth || height != _laidOutHeight || scale != _laidOutScale) {
        Redraw(width, height, scale);
    }
}

void WebView::Redraw(int width, int height, float scale) {
    _painter->SetViewport(width, height, scale);
    // Faces are opened at their pixel size while the page is read, so a new screen density
    // reads it again (images already fetched are kept).
    if (_document == nullptr || scale != _laidOutScale) {
        _document =
            litehtml::document::createFromString(_html.c_str(), _painter.get(), _context.get());
        if (_document == nullptr || _document->root() == nullptr) {
            // The Failed state also stops LateUpdate from trying to parse the same text again each
            // frame.
            Fail("not a page");
            return;
        }
    }
    // Stored only after the test above, which needs the old scale to tell whether the page must be
    // read again.
    _laidOutWidth = width;
    _laidOutHeight = height;
    _laidOutScale = scale;
    // Media queries are matched against the new viewport first, so that render lays out with the
    // styles that apply at this size.
    _document->media_changed();
    _document->render(width);
    const int pixelW = static_cast<int>(std::lround(static_cast<float>(width) * scale));
    const int pixelH = static_cast<int>(std::lround(static_cast<float>(height) * scale));
    if (_pixels == nullptr || _pixels->width != pixelW || _pixels->height != pixelH) {
        _pixels = std::make_shared<SpriteData>();
        _pixels->name = "WebView";
        _pixels->width = pixelW;
        _pixels->height = pixelH;
        _pixels->pixels.assign(static_cast<size_t>(pixelW) * static_cast<size_t>(pixelH), 0u);
        set_sprite(_pixels);
    } else {
        // The sprite object stays the same when the size does, so the raised revision is what
        // marks its pixels as new.
        ++_pixels->revision;
    }
    // The surface wraps the sprite's own buffer, with 4 bytes per pixel in a row, so drawing needs
    // no copy and freeing the surface leaves the pixels in place.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        _pixels->pixels.data(), pixelW, pixelH, 32, pixelW * 4, SDL_PIXELFORMAT_RGBA8888);
    if (surface != nullptr) {
        _painter->Draw(*_document, surface);
        SDL_FreeSurface(surface);
    }
    SetShown(_shown);
}

void WebView::OnPointerClick(PointerEventData& eventData) {
    const RectTransform* rt = rectTransform();
    if (_document == nullptr || rt == nullptr || _laidOutWidth == 0) {
        return;
    }
    const Rect r = rt->rect();
    const Vector2 local = EventSystem::ScreenToLocalPoint(*rt, eventData.position);
    const int x = static_cast<int>((local.x - r.x) / r.width * static_cast<float>(_laidOutWidth));
    // Page y runs down while the rectangle's y runs up. With r.y -300, height 600 and local.y 150,
    // this gives (300 - 150) / 600 = 0.25 of the page height from the top.
    const int y = static_cast<int>((r.y + r.height - local.y) / r.height *
                                   static_cast<float>(_laidOutHeight));
    litehtml::position::vector redraw;
    // Down and up at the same point make a click for litehtml. The painter keeps the link it hit
    // until TakeClickedLink collects it.
    _document->on_lbutton_down(x, y, x, y, redraw);
    _document->on_lbutton_up(x, y, x, y, redraw);
    if (const std::string link = _painter->TakeClickedLink(); !link.empty()) {
        Application::OpenURL(link);
    }
}

// No fields: the page comes from code, and visibility decides the colour's alpha and taps.
template <> void ComponentRegistration<WebView>::Describe(TypeBuilder<WebView>&) {
}
DEEPSHOT_REGISTER(WebView);

} // namespace engine
