// Off-screen drawing of canvases and images, read back pixel by pixel, and screenshots.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "fixtures/BothWaysDrawing.h"
#include "fixtures/DisplayFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;

// Plain ints, so ExpectPixel can subtract channels without wrapping below zero.
struct Rgb {
    int r, g, b;
};

// Unpacks 0xRRGGBBAA and drops the alpha: 0x336699FF gives 51, 102, 153.
Rgb Channels(uint32_t rgba) {
    return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
            static_cast<int>((rgba >> 8) & 0xFF)};
}

class RenderTest : public DisplayFixture {
protected:
    // A root canvas without a scaler: one canvas unit is one pixel.
    static GameObject* MakeCanvas(const char* name, int sortingOrder = 0) {
        // The second argument gives the object a RectTransform, which the casts in this file rely
        // on.
        GameObject* go = GameObject::Create(name, true);
        go->AddComponent<engine::Canvas>()->set_sortingOrder(sortingOrder);
        return go;
    }

    // An object whose rect's bottom-left corner sits at (x, y) canvas units from the parent's
    // bottom-left corner.
    static RectTransform* MakeRect(GameObject* parent, const char* name, float x, float y, float w,
                                   float h) {
        GameObject* go = GameObject::Create(name, true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(parent->transform(), false);
        // With both anchors and the pivot at (0, 0), anchoredPosition is the rect's lower-left
        // corner and sizeDelta its size. Anchors spread apart would make sizeDelta an addition to
        // the parent's size instead.
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_anchoredPosition({x, y});
        rt->set_sizeDelta({w, h});
        return rt;
    }

    // An image placed as MakeRect places it.
    static Image* MakeImage(GameObject* parent, Color color, float x, float y, float w, float h) {
        auto* image = MakeRect(parent, "Image", x, y, w, h)->gameObject()->AddComponent<Image>();
        image->set_color(color);
        return image;
    }

    static void MakeCamera(Color background) {
        GameObject* go = GameObject::Create("Main Camera");
        // The tag marks it as the main camera; tests that make no camera expect a black
        // background.
        go->set_tag("MainCamera");
        go->AddComponent<engine::Camera>()->set_backgroundColor(background);
    }

    // Renders a frame and keeps its pixels for At().
    void Draw() {
        engine::Display::Render();
        // A failed ASSERT leaves just this helper, not the calling test, so At reads through at(),
        // which throws on an empty buffer.
        ASSERT_TRUE(engine::Display::ReadPixels(_pixels));
    }

    // The pixel at column x, row y counted from the top.
    uint32_t At(int x, int y) const {
        return _pixels.at(static_cast<size_t>(y * engine::Display::width() + x));
    }

    // Two steps of tolerance per channel absorb rounding in tinting and blending; larger
    // differences fail with the pixel's position and both colours.
    void ExpectPixel(int x, int y, Rgb want) const {
        Rgb got = Channels(At(x, y));
        EXPECT_TRUE(std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
                    std::abs(got.b - want.b) <= 2)
            << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b
            << ", expected " << want.r << "," << want.g << "," << want.b;
    }

    static constexpr int DirectWidth = 320, DirectHeight = 200;
    // Draws the current scene through SDL when direct is false and by writing into the screen
    // surface when true. The leading :: is needed because this member hides the fixture function
    // of the same name.
    static std::vector<uint32_t> DrawnBy(bool direct) {
        return ::DrawnBy(direct, DirectWidth, DirectHeight);
    }

    std::vector<uint32_t> _pixels;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Blue{0, 0, 255};

} // namespace

TEST_F(RenderTest, ImagesDrawOverTheCameraColourAndBlendByAlpha) {
    Open(40, 30);
    MakeCamera({0, 0, 1});
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage(canvas, {0, 1, 0}, 0, 0, 20, 30);
    // Half red covers x 10 to 29: over green, up to 19, it gives 128, 127, 0, and over the blue
    // background, from 20 on, 128, 0, 127. The columns checked sit on both sides of each edge.
    MakeImage(canvas, {1, 0, 0, 0.5f}, 10, 0, 20, 30);
    Draw();
    ExpectPixel(9, 15, Green);
    ExpectPixel(10, 15, {128, 127, 0});
    ExpectPixel(19, 15, {128, 127, 0});
    ExpectPixel(20, 15, {128, 0, 127});
    ExpectPixel(29, 15, {128, 0, 127});
    ExpectPixel(30, 15, Blue);
}

TEST_F(RenderTest, FillsWrittenIntoTheScreenSurfaceMatchSdlsFillAndBlend) {
    MakeCamera({0.2f, 0.3f, 0.4f});
    GameObject* canvas = MakeCanvas("Canvas");
    // Stripes of every shade under the fills, so each channel meets many values.
    for (int i = 0; i < 16; ++i) {
        // Red climbs by 1/15 a stripe while green falls, and blue cycles through 0, 0.5 and 1.
        // Sixteen stripes of 20 fill the 320 width.
        float v = static_cast<float>(i) / 15.0f;
        MakeImage(canvas, {v, 1.0f - v, (i % 3) / 2.0f}, static_cast<float>(i * 20), 0, 20, 200);
    }
    // The faintest alpha one byte can hold above zero; 254/255 further down is the last one short
    // of opaque.
    MakeImage(canvas, {1, 1, 1, 1.0f / 255.0f}, 5, 5, 300, 40);
    MakeImage(canvas, {0.9f, 0.1f, 0.5f, 0.15f}, 30, 20, 100, 150);
    MakeImage(canvas, {0, 0, 0, 0.5f}, 60, 60, 200, 60);
    MakeImage(canvas, {0.3f, 0.8f, 0.2f, 0.8f}, 250, 150, 200, 100); // off the right and top
    MakeImage(canvas, {1, 1, 0, 254.0f / 255.0f}, -20, -10, 60, 30); // off the left and bottom
    // Clear itself, this frame just carries the mask: it spans 100 to 140, and its first child 70
    // to 170, so the child is cut on all four sides.
    Image* frame = MakeImage(canvas, {0, 0, 0, 0}, 100, 100, 40, 40);
    frame->gameObject()->AddComponent<engine::RectMask2D>();
    MakeImage(frame->gameObject(), {0.1f, 0.2f, 1, 0.6f}, -30, -30, 100, 100); // cut by the mask
    MakeImage(frame->gameObject(), {0.7f, 0.3f, 0.1f, 1}, 20, -10, 50, 30);    // opaque, cut too
    MakeImage(canvas, {0.2f, 0.9f, 0.6f, 1}, 290, 180, 60, 60); // opaque, off the top right
    const std::vector<uint32_t> sdl = DrawnBy(false);
    // Exact equality, with no tolerance: the direct path has to round as SDL does in every pixel.
    EXPECT_EQ(Differing(sdl, DrawnBy(true)), 0u);
    // Takes y counted up from the bottom, as canvas coordinates are, and turns it into a row from
    // the top: 90 becomes row 109.
    auto brightness = [&sdl](int x, int yUp) {
        uint32_t p =
            sdl[static_cast<size_t>(DirectHeight - 1 - yUp) * DirectWidth + static_cast<size_t>(x)];
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    };
    // Two empty pictures would match as well, so this checks that something was painted. Both
    // points are in the stripe from 60 to 79 and under the same faint fill; just the lower one is
    // under the half-black one.
    EXPECT_LT(brightness(70, 90), brightness(70, 130)) << "the half-black fill darkened its stripe";
}

TEST_F(RenderTest, LabelsAndSpritesCopiedIntoTheScreenSurfaceMatchSdlsCopyAndStretch) {
    MakeCamera({0.2f, 0.3f, 0.4f});
    GameObject* canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 16; ++i) {
        float v = static_cast<float>(i) / 15.0f;
        MakeImage(canvas, {v, 1.0f - v, (i % 3) / 2.0f}, static_cast<float>(i * 20), 0, 20, 200);
    }
    // Every alpha from clear to opaque over the stripes, at the sprite's own size.
    std::string ramp = "palette\n";
    std::string row;
    for (int a = 0; a < 16; ++a) {
        char key = static_cast<char>('a' + a);
        char hex[16];
        // Shade a = 5 becomes #AF50C855: red 255 - 80, green 80, blue 200, alpha 85. Alpha climbs
        // by 17 from 0 to 255 over the sixteen keys.
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", 255 - a * 16, a * 16, 200,
                      std::min(255, a * 17));
        ramp += std::string(1, key) + " " + hex + "\n";
        row += key;
    }
    ramp += "pixels\n";
    // Eight equal rows make the sprite 16 x 8, the size it is drawn at below where nothing is
    // stretched.
    for (int y = 0; y < 8; ++y) {
        ramp += row + "\n";
    }
    const engine::Sprite sprite = engine::SpriteLibrary::ParseText("Ramp", ramp, "Ramp.txt");
    MakeImage(canvas, {1, 1, 1}, 13, 17, 16, 8)->set_sprite(sprite);
    MakeImage(canvas, {1, 1, 1}, 310, 195, 16, 8)->set_sprite(sprite);  // off the top right
    MakeImage(canvas, {1, 0.5f, 1}, 40, 17, 16, 8)->set_sprite(sprite); // tinted: SDL's own
    Image* frame = MakeImage(canvas, {0, 0, 0, 0}, 100, 100, 40, 40);
    frame->gameObject()->AddComponent<engine::RectMask2D>();
    // The sprite spans -5 to 11 across and 36 to 44 up in a 40 x 40 frame: the mask cuts its left
    // and top.
    MakeImage(frame->gameObject(), {1, 1, 1}, -5, 36, 16, 8)->set_sprite(sprite); // cut
    // Stretched: up by whole and odd factors, down, and one cut by the screen's edge.
    for (auto [x, y, w, h] : {std::tuple{60.0f, 30.0f, 48.0f, 24.0f},
                              {150.0f, 40.0f, 37.0f, 21.0f},
                              {200.0f, 10.0f, 9.0f, 5.0f},
                              {290.0f, 90.0f, 50.0f, 20.0f}}) {
        // Against 16 x 8 the sizes are 3 times, about 2.3 by 2.6 times, and a little over half;
        // the last runs to x = 340, past the right edge at 320.
        MakeImage(canvas, {1, 1, 1}, x, y, w, h)->set_sprite(sprite);
    }
    for (auto [text, x, y] : {std::tuple{"Score 12,345", 20.0f, 60.0f},
                              {"Depth 99m", 250.0f, 180.0f},
                              {"<#FF8000FF>Orange</color> plain", 60.0f, 120.0f}}) {
        RectTransform* rt = MakeRect(canvas, "Label", x, y, 200, 40);
        auto* label = rt->gameObject()->AddComponent<engine::Text>();
        label->set_text(text);
        label->set_fontSize(24);
        // Picks by position: the label at x = 250 is tinted, the one at y = 120 is scaled, and the
        // score label stays plain.
        if (x > 200.0f) {
            label->set_color({1, 1, 0.8f}); // tinted: SDL's own
        } else if (y > 100.0f) {
            rt->set_localScale({1.5f, 1.5f, 1}); // smoothly stretched: SDL's own
        }
    }
    const std::vector<uint32_t> sdl = DrawnBy(false);
    EXPECT_EQ(Differing(sdl, DrawnBy(true)), 0u);
    EXPECT_NE(sdl[static_cast<size_t>(DirectHeight - 1 - 20) * DirectWidth + 28],
              sdl[static_cast<size_t>(DirectHeight - 1 - 20) * DirectWidth + 14])
        << "the ramp was drawn";
}

// A dimmer parked off the screen (as the screens park theirs) costs no draw and counts none.
TEST_F(RenderTest, ImagesWhollyOffTheScreenAreNeitherDrawnNorCounted) {
    MakeCamera({0, 0, 0});
    GameObject* canvas = MakeCanvas("Canvas");
    const engine::Sprite dot =
        engine::SpriteLibrary::ParseText("Dot", "palette\nr #FF0000\npixels\nr\n", "Dot.txt");
    MakeImage(canvas, {1, 1, 1, 0.8f}, 10, 10, 50, 50);
    MakeImage(canvas, {1, 1, 1}, 70, 10, 20, 20)->set_sprite(dot);
    // Its top is at y = -800, well under the screen's bottom edge at 0.
    MakeImage(canvas, {0, 0, 0, 0.8f}, 0, -1000, DirectWidth, DirectHeight);    // below
    MakeImage(canvas, {1, 1, 1}, DirectWidth + 5, 10, 20, 20)->set_sprite(dot); // right
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, DirectWidth, DirectHeight, 32,
                                                         engine::TextureCache::PixelFormat());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen);
    {
        // Scoped so the engine's renderer is gone before the SDL renderer and surface it was given
        // are freed.
        engine::Renderer renderer(sdl, screen);
        renderer.DrawFrame(DirectWidth, DirectHeight);
        // One fill and one sprite are on the screen; the two parked images would each raise one of
        // the counts.
        EXPECT_EQ(renderer.counts().fills, 1);
        EXPECT_EQ(renderer.counts().sprites, 1);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(screen);
}

TEST_F(RenderTest, RectsMapThroughAnchorsPivotScaleAndTheUpwardYAxis) {
    Open(40, 40);
    GameObject* canvas = MakeCanvas("Canvas");
    // Centred 20x20 at half scale: 10x10 pixels around the middle.
    Image* centre = MakeImage(canvas, {1, 0, 0}, 0, 0, 20, 20);
    // Moving anchors and pivot to the centre leaves the anchored position at (0, 0), which now
    // means the middle of the canvas.
    auto* rt = centre->rectTransform();
    rt->set_anchorMin({0.5f, 0.5f});
    rt->set_anchorMax({0.5f, 0.5f});
    rt->set_pivot({0.5f, 0.5f});
    // 20 units at half scale is 10 pixels around x = 20, so columns and rows 15 to 24 are red.
    rt->set_localScale({0.5f, 0.5f, 1});
    // A strip along the bottom edge of the canvas lands on the bottom rows of the screen.
    MakeImage(canvas, {0, 0, 1}, 0, 0, 40, 5);
    Draw();
    ExpectPixel(14, 20, Black);
    ExpectPixel(15, 20, Red);
    ExpectPixel(24, 15, Red);
    ExpectPixel(25, 20, Black);
    ExpectPixel(20, 14, Black);
    ExpectPixel(20, 24, Red);
    ExpectPixel(20, 25, Black);
    ExpectPixel(5, 34, Black);
    // The strip is 5 high and y points up, so it fills rows 35 to 39.
    ExpectPixel(5, 35, Blue);
    ExpectPixel(5, 39, Blue);
}

TEST_F(RenderTest, SpriteIsTintedSharplyScaledAndKeepsItsAspect) {
    Open(40, 40);
    engine::Sprite sprite = engine::SpriteLibrary::ParseText("Pair", R"(palette
r #FF0000
w #FFFFFF
. transparent
pixels
rw.
)",
                                                             "Pair.txt");
    GameObject* canvas = MakeCanvas("Canvas");
    // The tint multiplies each channel: with 0.5 on red, 255 becomes 128, and white turns into
    // 128, 255, 255.
    Image* image = MakeImage(canvas, {0.5f, 1, 1}, 0, 0, 30, 40);
    image->set_sprite(sprite);
    image->set_preserveAspect(true);
    Draw();
    // 3:1 in 30x40 becomes 30x10, kept at the bottom by the pivot (0, 0): rows 30..39. Each
    // sprite pixel is 10 screen pixels wide, with hard edges and a clear third pixel.
    ExpectPixel(5, 29, Black);
    ExpectPixel(5, 30, {128, 0, 0});
    ExpectPixel(9, 39, {128, 0, 0});
    ExpectPixel(10, 35, {128, 255, 255});
    ExpectPixel(19, 35, {128, 255, 255});
    ExpectPixel(20, 35, Black);
}

TEST_F(RenderTest, CanvasesDrawBySortingOrderThenHierarchyOrder) {
    Open(40, 10);
    MakeImage(MakeCanvas("Front", 1), {1, 0, 0}, 0, 0, 20, 10);
    MakeImage(MakeCanvas("FrontLater", 1), {0, 0, 1}, 10, 0, 20, 10);
    // Made last but with the lowest order, so drawing by creation order would put it over both
    // others.
    MakeImage(MakeCanvas("Back", 0), {0, 1, 0}, 0, 0, 40, 10);
    Draw();
    ExpectPixel(5, 5, Red);
    ExpectPixel(15, 5, Blue);
    ExpectPixel(35, 5, Green);
}

TEST_F(RenderTest, InactiveObjectsAndDisabledImagesOrCanvasesAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(GameObject* canvas, GameObject* group, Image* image)> hide;
        Rgb expected;
    };
    const Case cases[] = {
        {"everything on", [](GameObject*, GameObject*, Image*) {}, Red},
        {"inactive object",
         [](GameObject*, GameObject*, Image* i) { i->gameObject()->SetActive(false); }, Black},
        {"inactive parent", [](GameObject*, GameObject* g, Image*) { g->SetActive(false); }, Black},
        {"disabled image", [](GameObject*, GameObject*, Image* i) { i->set_enabled(false); },
         Black},
        {"disabled canvas",
         [](GameObject* c, GameObject*, Image*) {
             c->GetComponent<engine::Canvas>()->set_enabled(false);
         },
         Black},
        {"inactive canvas", [](GameObject* c, GameObject*, Image*) { c->SetActive(false); }, Black},
    };
    Open(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the objects of the last case and keeps the display opened before the loop.
        engine::ObjectStore::Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* group = GameObject::Create("Group", true);
        auto* groupRect = static_cast<RectTransform*>(group->transform());
        groupRect->SetParent(canvas->transform(), false);
        // Spread anchors with a zero sizeDelta make the group as large as the canvas, so the image
        // inside it fills the screen when shown.
        groupRect->set_anchorMin({0, 0});
        groupRect->set_anchorMax({1, 1});
        groupRect->set_sizeDelta({0, 0});
        Image* image = MakeImage(group, {1, 0, 0}, 0, 0, 10, 10);
        c.hide(canvas, group, image);
        Draw();
        ExpectPixel(5, 5, c.expected);
    }
}

TEST_F(RenderTest, ScreenshotIsAReadablePngOfTheLastFrame) {
    Open(30, 20);
    MakeImage(MakeCanvas("Canvas"), {0.2f, 0.4f, 0.6f}, 0, 0, 15, 20);
    engine::Display::Render();
    std::string path = (_saveDir / "shot.png").string();
    ASSERT_TRUE(engine::Display::SaveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may pick another pixel layout, so the pixels are compared in a fixed one.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 30);
    EXPECT_EQ(rgba->h, 20);
    auto pixel = [rgba](int x, int y) {
        // pitch counts bytes and may include padding, so a quarter of it is the row length in
        // 4-byte pixels.
        return static_cast<const uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x];
    };
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or 33, 66 and 99 in hex.
    EXPECT_EQ(pixel(5, 10), 0x336699FFu);
    EXPECT_EQ(pixel(25, 10), 0x000000FFu);
    SDL_FreeSurface(rgba);
    // The folder does not exist, and saving reports failure rather than creating it.
    EXPECT_FALSE(engine::Display::SaveScreenshot((_saveDir / "missing" / "shot.png").string()));
}

TEST_F(RenderTest, SplashShowsTheLogoOnlyOnceItFadesIn) {
    Open(540, 960);
    std::string file = engine::Application::dataPath() + "/scene/Loading.json";
    auto roots = engine::SceneFile::Build(engine::SceneFile::Read(file), file);
    engine::Transform* logoObject = nullptr;
    for (GameObject* root : roots) {
        if (engine::Transform* t = root->transform()->Find("Logo")) {
            logoObject = t;
        }
    }
    ASSERT_NE(logoObject, nullptr);
    Image* logo = logoObject->gameObject()->GetComponent<Image>();
    ASSERT_NE(logo, nullptr);
    // Counts pixels unlike the top left one; zero means the frame is a single colour.
    auto countDiffering = [this] {
        size_t n = 0;
        for (uint32_t p : _pixels) {
            n += p != _pixels.front() ? 1 : 0;
        }
        return n;
    };
    Draw();
    EXPECT_EQ(countDiffering(), 0u) << "the logo starts invisible over a plain background";
    Color c = logo->color();
    // Sets the end of the fade by hand, keeping the colour's other channels, so no animation has
    // to run.
    c.a = 1.0f;
    logo->set_color(c);
    Draw();
    EXPECT_GT(countDiffering(), 540u * 960u / 50u) << "the faded-in logo covers a fair area";
}

TEST_F(RenderTest, TextureCacheMakesOneTexturePerSpriteWhileItLives) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The cache must go before the renderer, because its textures belong to that renderer.
        engine::TextureCache cache(renderer);
        auto make = [] {
            return engine::SpriteLibrary::ParseText("Dot", "palette\nr #FF0000\npixels\nr\n",
                                                    "Dot.txt");
        };
        engine::Sprite a = make();
        // Same content as the first, but another sprite object: the cache goes by object, so it
        // gets its own texture.
        engine::Sprite b = make();
        SDL_Texture* first = cache.Get(a);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(cache.Get(a), first);
        EXPECT_NE(cache.Get(b), first);
        EXPECT_EQ(cache.size(), 2u);
        // A dead sprite's texture goes at the next miss; an empty sprite gets none.
        b.reset();
        // A new sprite, hence a miss: the texture of the sprite just released is dropped and this
        // one added, which keeps the size at 2.
        EXPECT_NE(cache.Get(make()), nullptr);
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_EQ(cache.Get(a), first);
        EXPECT_EQ(cache.Get(std::make_shared<engine::SpriteData>()), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(RenderTest, RefilledSpriteKeepsItsTextureUntilItOutgrowsIt) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        engine::TextureCache cache(renderer);
        auto data = std::make_shared<engine::SpriteData>();
        // Refills the same sprite object. The raised revision is what tells the cache that its
        // uploaded copy is stale.
        auto fill = [&](int w, int h, uint32_t rgba) {
            data->width = w;
            data->height = h;
            data->pixels.assign(static_cast<size_t>(w * h), rgba);
            ++data->revision;
        };
        fill(2, 2, 0xFF0000FF);
        bool opaque = false;
        SDL_Texture* first = cache.Get(data, &opaque);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(opaque);
        const uint64_t made = cache.madeCount();
        // Smaller or equal: the same texture, its pixels and opacity updated.
        fill(1, 2, 0x00FF0080);
        EXPECT_EQ(cache.Get(data, &opaque), first);
        // Alpha 0x80 makes the sprite no longer opaque, while 1 x 2 still fits in the 2 x 2
        // texture.
        EXPECT_FALSE(opaque);
        EXPECT_EQ(cache.madeCount(), made);
        // Larger: one new texture with room to spare, which the next growth still fits.
        fill(5, 2, 0x0000FFFF);
        EXPECT_NE(cache.Get(data), nullptr);
        EXPECT_EQ(cache.madeCount(), made + 1);
        fill(9, 3, 0x0000FFFF);
        EXPECT_NE(cache.Get(data), nullptr);
        EXPECT_EQ(cache.madeCount(), made + 1);
        // Pixels let go after the upload: the current texture is still handed out.
        data->pixels.clear();
        // The revision is unchanged, so the cache has no reason to read the empty pixels.
        EXPECT_NE(cache.Get(data), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
