// A web page shown over the UI rectangle of its object: on the desktop it is fetched through
// the engine's web requests (never blocking a frame), laid out with litehtml and drawn into
// this image's pixels; taps on a link leave the game through Application::OpenURL's allowlist.
// Phones put the platform's own web view behind the same operations (see README, "Web view").
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/web/WebRequest.h"

#include <memory>
#include <string>

namespace litehtml {
class context;
class document;
} // namespace litehtml

namespace engine {

class HtmlPainter;

class WebView : public Image, public IPointerClickHandler {
    DEEPSHOT_REFLECT(WebView);

public:
    enum class LoadState { None, Loading, Loaded, Failed };

    WebView();
    // A copy (Instantiate) has the settings, not the page.
    WebView(const WebView& other);
    WebView& operator=(const WebView&) = delete;
    ~WebView() override;

    // Starts loading the page at an http or https address; a page or load before it is dropped.
    void LoadURL(const std::string& url);
    // A shown view draws its page once there is one; a hidden one keeps it. Both take effect at
    // once (no transition).
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    bool shown() const { return _shown; }
    LoadState loadState() const { return _loadState; }
    // Takes a finished download in and returns the state. The hooks do it while the view is
    // enabled; a hidden, disabled view (its hooks stand still) is polled by its owner.
    LoadState Poll();
    // Why the last load failed ("status 500", the transfer's error, "not a page"); else empty.
    const std::string& loadError() const { return _loadError; }
    // The page's size in surface pixels as last drawn; 0 x 0 before.
    int pixelWidth() const { return _pixels != nullptr ? _pixels->width : 0; }
    int pixelHeight() const { return _pixels != nullptr ? _pixels->height : 0; }

    // Takes the finished download in, and lays the page out again when its rectangle, its
    // screen scale or its images changed; otherwise costs two point transforms.
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void SetShown(bool shown);
    void Fail(std::string why);
    // The rectangle's size in page units and its screen pixels per unit; false when empty.
    bool Measure(int& width, int& height, float& scale) const;
    void Redraw(int width, int height, float scale);

    std::unique_ptr<litehtml::context> _context;
    std::unique_ptr<HtmlPainter> _painter;
    std::string _html;                             // the page's text once downloaded
    std::shared_ptr<litehtml::document> _document; // made with _painter, dropped before it
    WebRequestPtr _request;
    std::shared_ptr<SpriteData> _pixels;
    LoadState _loadState = LoadState::None;
    std::string _loadError;
    bool _shown = false;
    int _laidOutWidth = 0;
    int _laidOutHeight = 0;
    float _laidOutScale = 0.0f;
};

} // namespace engine
