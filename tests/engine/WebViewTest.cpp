// The desktop web view against the loopback server: a page drawn over its rectangle at the
// screen's density, link taps that leave only through the address allowlist, a failed load
// that shows nothing.
#include "engine/web/WebView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/LoopbackHttpServer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using engine::WebView;
using LoadState = engine::WebView::LoadState;
using Response = LoopbackHttpServer::Response;
using namespace std::chrono_literals;

// Three link boxes of 100 x 50 page units side by side on a red page.
constexpr const char* Page = R"html(<html><body style="margin:0;background-color:#ff0000">
<a href="https://example.com/offer" style="display:block;float:left;width:100px;height:50px;background-color:#0000ff"></a>
<a href="/more" style="display:block;float:left;width:100px;height:50px"></a>
<a href="javascript:alert(1)" style="display:block;float:left;width:100px;height:50px"></a>
</body></html>)html";

class WebViewTest : public EngineFixture {
protected:
    LoopbackHttpServer server;

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(server.listening());
        engine::GameObject* canvas = engine::GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
        scaler->set_scaleFactor(1.5f);
        // 320 x 50 page units at the top-left of the 540 x 960 screen: 480 x 75 pixels.
        engine::GameObject* banner = engine::GameObject::Create("Banner", true);
        auto* rt = static_cast<engine::RectTransform*>(banner->transform());
        rt->SetParent(canvas->transform(), false);
        rt->set_sizeDelta({320, 50});
        rt->set_position({240, 960 - 37.5f, 0});
        _view = banner->AddComponent<WebView>();
    }
    void LoadAndShow() {
        _view->LoadURL(server.Url("/ad"));
        _view->Show();
        for (int i = 0; i < 5000 && _view->loadState() == LoadState::Loading; ++i) {
            Step(1);
            std::this_thread::sleep_for(1ms);
        }
        Step(1);
    }
    // A PNG file's bytes: a square of one colour (0xRRGGBBAA).
    std::string MakePng(int side, uint32_t rgba) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA8888);
        EXPECT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, rgba);
        const std::string path = (_saveDir / "image.png").string();
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    uint32_t PixelAt(int x, int y) const {
        const engine::SpriteData& page = *_view->sprite();
        return page.pixels[static_cast<size_t>(y * page.width + x)];
    }
    WebView* _view = nullptr;
};

TEST_F(WebViewTest, PageIsDrawnOverItsRectangleAtTheScreensDensity) {
    server.Respond("/ad", Response().ContentType("text/html").Body(Page));
    LoadAndShow();
    ASSERT_EQ(_view->loadState(), LoadState::Loaded);
    ASSERT_NE(_view->sprite(), nullptr);
    EXPECT_EQ(_view->pixelWidth(), 480);
    EXPECT_EQ(_view->pixelHeight(), 75);
    EXPECT_EQ(PixelAt(75, 37), 0x0000FFFFu);  // inside the first link box
    EXPECT_EQ(PixelAt(465, 37), 0xFF0000FFu); // the page's background past the boxes
    EXPECT_EQ(_view->color().a, 1.0f);

    _view->Hide();
    EXPECT_EQ(_view->color().a, 0.0f);
    EXPECT_FALSE(_view->raycastTarget());
}

TEST_F(WebViewTest, ImagesOfThePageArriveLaterAndAreDrawnScaled) {
    server.Respond("/ad",
                   Response()
                       .ContentType("text/html")
                       .Body(R"(<html><body style="margin:0;background-color:#ff0000">)"
                             R"(<img src="icon.png" width="40" height="40"></body></html>)"));
    server.Respond("/icon.png", Response().ContentType("image/png").Body(MakePng(8, 0x00FF00FF)));
    LoadAndShow();
    ASSERT_EQ(_view->loadState(), LoadState::Loaded);
    for (int i = 0; i < 5000 && server.requestCount() < 2; ++i) {
        Step(1);
        std::this_thread::sleep_for(1ms);
    }
    for (int i = 0; i < 200 && PixelAt(30, 30) != 0x00FF00FFu; ++i) {
        Step(1);
        std::this_thread::sleep_for(1ms);
    }
    // 40 page units of image at 1.5 pixels each, from the top-left corner.
    EXPECT_EQ(PixelAt(30, 30), 0x00FF00FFu);
    EXPECT_EQ(PixelAt(58, 30), 0x00FF00FFu);
    EXPECT_EQ(PixelAt(62, 30), 0xFF0000FFu);
}

TEST_F(WebViewTest, LinkTapsLeaveOnlyThroughTheAllowlist) {
    server.Respond("/ad", Response().ContentType("text/html").Body(Page));
    LoadAndShow();
    ASSERT_EQ(_view->loadState(), LoadState::Loaded);
    struct Case {
        float x; // screen pixels; the page is drawn 1.5 times its size
        std::string opened;
    };
    const Case cases[] = {
        {75, "https://example.com/offer"},
        {225, server.Url("/more")},
        {375, server.Url("/more")}, // javascript: is refused, the last address stays
    };
    for (const Case& c : cases) {
        engine::InputScript::Tap(0, {c.x, 37});
        Step(2);
        EXPECT_EQ(engine::Application::lastOpenedURL(), c.opened) << "tap at " << c.x;
    }
}

TEST_F(WebViewTest, FailedLoadShowsNothingAndSaysWhy) {
    server.Respond("/ad", Response().Status(500).Body("<html><body>error</body></html>"));
    LoadAndShow();
    EXPECT_EQ(_view->loadState(), LoadState::Failed);
    EXPECT_EQ(_view->loadError(), "status 500");
    EXPECT_EQ(_view->sprite(), nullptr);
    EXPECT_EQ(_view->color().a, 0.0f);
}

} // namespace
