// The world pass read back off-screen: sprites placed through the camera, their order, flips,
// tint, turn and tiling, particles, the letterboxed area and the canvases over it.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DataError.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "fixtures/BothWaysDrawing.h"
#include "fixtures/DisplayFixture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::ScreenRect;
using engine::SpriteRenderer;
using engine::Vector3;

struct Rgb {
    int r, g, b;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Grey{51, 51, 51}; // the test camera's background

// Four sprite pixels: red, green over blue, white.
constexpr const char* Quad = "palette\nr #FF0000\ng #00FF00\nb #0000FF\nw #FFFFFF\npixels\n"
                             "rg\nbw\n";

class WorldRenderTest : public DisplayFixture {
protected:
    void TearDown() override {
        DisplayFixture::TearDown();
        Camera::SetTargetSize(540, 960);
    }

    // On the default 90x160 screen a camera of size 8 sees 9 x 16 units: 10 pixels a unit,
    // world (0, 0) at pixel (45, 80) while the camera sits at the origin.
    static Camera* MakeCamera(Vector3 position = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position(position);
        auto* camera = go->AddComponent<Camera>();
        camera->set_orthographicSize(8);
        camera->set_backgroundColor({0.2f, 0.2f, 0.2f});
        return camera;
    }

    // A sprite of ppu pixels a unit, with the pivot given.
    static engine::Sprite MakeSprite(const std::string& body, float ppu, float px = 0.5f,
                                     float py = 0.5f) {
        std::string text = "ppu " + std::to_string(ppu) + "\npivot " + std::to_string(px) + " " +
                           std::to_string(py) + "\n" + body;
        return engine::SpriteLibrary::ParseText("Test", text, "Test.txt");
    }

    static SpriteRenderer* Place(const engine::Sprite& sprite, Vector3 position,
                                 int sortingOrder = 0) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->set_position(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->set_sprite(sprite);
        r->set_sortingOrder(sortingOrder);
        return r;
    }

    // A 1 x 1 unit sprite of one colour.
    static engine::Sprite Plain(const char* hex) {
        return MakeSprite(std::string("palette\nc ") + hex + "\npixels\nc\n", 1);
    }

    void Draw() {
        engine::Display::Render();
        ASSERT_TRUE(engine::Display::ReadPixels(_pixels));
    }

    Rgb At(int x, int y) const {
        uint32_t p = _pixels.at(static_cast<size_t>(y * engine::Display::width() + x));
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                static_cast<int>((p >> 8) & 0xFF)};
    }

    void ExpectPixel(int x, int y, Rgb want) const {
        Rgb got = At(x, y);
        EXPECT_TRUE(std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
                    std::abs(got.b - want.b) <= 2)
            << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b
            << ", expected " << want.r << "," << want.g << "," << want.b;
    }

    std::vector<uint32_t> _pixels;
};

} // namespace

TEST_F(WorldRenderTest, SpriteLandsWhereTheCameraMapsItsPositionAroundItsPivot) {
    Open(90, 160);
    Camera* camera = MakeCamera({1, -2, -10});
    // 2 x 2 pixels at 2 a unit: one unit, 10 screen pixels, square.
    Place(MakeSprite(Quad, 2), {2, -1, 0});
    SpriteRenderer* scaled = Place(MakeSprite(Quad, 2, 0, 0), {-2, -4, 0});
    scaled->transform()->set_localScale({2, 2, 1});
    // A copy (as pools make them) draws on its own.
    GameObject::Instantiate(scaled->gameObject())->transform()->set_position({-2, 2, 0});
    Draw();
    Vector3 centre = camera->WorldToScreenPoint({2, -1, 0});
    EXPECT_FLOAT_EQ(centre.x, 55);
    EXPECT_FLOAT_EQ(centre.y, 70);
    // Centre pivot: pixels 50..59 x 65..74, the top-left sprite pixel red.
    ExpectPixel(50, 65, Red);
    ExpectPixel(59, 65, Green);
    ExpectPixel(50, 74, Blue);
    ExpectPixel(59, 74, White);
    ExpectPixel(49, 70, Grey);
    ExpectPixel(60, 70, Grey);
    ExpectPixel(55, 64, Grey);
    ExpectPixel(55, 75, Grey);
    // Bottom-left pivot at world (-2, -4), scaled twice: 20 pixels up and right of (15, 100).
    ExpectPixel(15, 80, Red);
    ExpectPixel(34, 99, White);
    ExpectPixel(14, 90, Grey);
    ExpectPixel(35, 90, Grey);
    ExpectPixel(25, 79, Grey);
    ExpectPixel(25, 100, Grey);
    ExpectPixel(15, 20, Red);
    ExpectPixel(34, 39, White);
}

TEST_F(WorldRenderTest, HigherSortingOrdersCoverLowerOnesAndTiesGoToTheLaterRenderer) {
    Open(90, 160);
    MakeCamera();
    Place(Plain("#FF0000"), {0, 0, 0}, 1);
    Place(Plain("#00FF00"), {0.5f, 0, 0}, 0);  // under the red one although made later
    Place(Plain("#0000FF"), {-0.5f, 0, 0}, 1); // same order as red, made later: on top
    Draw();
    ExpectPixel(37, 80, Blue);  // blue alone
    ExpectPixel(43, 80, Blue);  // blue over red
    ExpectPixel(48, 80, Red);   // red over green
    ExpectPixel(53, 80, Green); // green alone
}

TEST_F(WorldRenderTest, HiddenRenderersAreNotDrawn) {
    Open(90, 160);
    MakeCamera();
    GameObject* parent = GameObject::Create("Parent");
    SpriteRenderer* child = Place(Plain("#FF0000"), {-2, 0, 0});
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    Place(Plain("#FF0000"), {0, 0, 0})->set_enabled(false);
    Place(nullptr, {2, 0, 0});
    SpriteRenderer* faded = Place(Plain("#FF0000"), {0, 3, 0});
    faded->set_color({1, 1, 1, 0});
    Draw();
    ExpectPixel(25, 80, Grey);
    ExpectPixel(45, 80, Grey);
    ExpectPixel(65, 80, Grey);
    ExpectPixel(45, 50, Grey);
}

TEST_F(WorldRenderTest, FlipsAndNegativeScalesMirrorAroundThePivot) {
    // Two pixels, red then green, at 1 a unit with the pivot on the left edge.
    struct Case {
        const char* name;
        bool flipX;
        float scaleX;
        int redX, greenX; // screen columns of the two halves' middles
    };
    const Case cases[] = {
        {"plain", false, 1, 50, 60},
        {"flipX", true, 1, 40, 30},
        {"negative scale", false, -1, 40, 30},
        {"both cancel", true, -1, 50, 60},
    };
    Open(90, 160);
    MakeCamera();
    engine::Sprite pair = MakeSprite("palette\nr #FF0000\ng #00FF00\npixels\nrg\n", 1, 0, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* r = Place(pair, {0, 0, 0});
        r->set_flipX(c.flipX);
        r->transform()->set_localScale({c.scaleX, 1, 1});
        Draw();
        ExpectPixel(c.redX, 80, Red);
        ExpectPixel(c.greenX, 80, Green);
        engine::Destroy(r->gameObject());
        Step();
    }
    // flipY: a red-over-green column comes out green over red.
    SpriteRenderer* column =
        Place(MakeSprite("palette\nr #FF0000\ng #00FF00\npixels\nr\ng\n", 1), {0, 0, 0});
    column->set_flipY(true);
    Draw();
    ExpectPixel(45, 75, Green);
    ExpectPixel(45, 85, Red);
}

TEST_F(WorldRenderTest, ATurnIsCounterclockwiseAboutThePivot) {
    Open(90, 160);
    MakeCamera();
    // Red then green along x, pivot on the left edge, turned a quarter: green ends up above.
    SpriteRenderer* r =
        Place(MakeSprite("palette\nr #FF0000\ng #00FF00\npixels\nrg\n", 1, 0, 0.5f), {0, 0, 0});
    r->transform()->set_localEulerAngles({0, 0, 90});
    Draw();
    ExpectPixel(45, 75, Red);
    ExpectPixel(45, 65, Green);
    ExpectPixel(55, 80, Grey);
}

// Half-turned or not, a square at a fractional place covers the same whole pixels, as the
// accelerated renderer (which rounds) would draw it too.
TEST_F(WorldRenderTest, ATurnedSpriteKeepsTheWholePixelsOfAnUnturnedOne) {
    Open(90, 160);
    MakeCamera();
    SpriteRenderer* r =
        Place(MakeSprite("palette\nr #FF0000\npixels\nrr\nrr\n", 1), {0.37f, 0.76f, 0});
    auto redBox = [this] {
        Draw();
        int left = 90, right = -1, top = 160, bottom = -1;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 90; ++x) {
                if (At(x, y).r > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return std::vector<int>{left, top, right, bottom};
    };
    const std::vector<int> unturned = redBox();
    r->transform()->set_localEulerAngles({0, 0, 180});
    EXPECT_EQ(redBox(), unturned);
}

TEST_F(WorldRenderTest, ColourTintsTheSpriteAndItsAlphaBlendsOverWhatIsBehind) {
    Open(90, 160);
    MakeCamera()->set_backgroundColor({0, 0, 1});
    // A textured sprite and a one-pixel one, which is filled as a plain rectangle.
    SpriteRenderer* tinted =
        Place(MakeSprite("palette\nw #FFFFFF\npixels\nww\nww\n", 2), {-1, 0, 0});
    tinted->set_color({1, 0, 0, 0.5f});
    SpriteRenderer* fading = Place(Plain("#FFFFFF"), {1, 0, 0});
    engine::DOFade(fading, 0.0f, 1.0f).SetEase(engine::Ease::Linear);
    StepSeconds(0.5);
    Draw();
    ExpectPixel(35, 80, {128, 0, 127});
    float a = fading->color().a;
    EXPECT_NEAR(a, 0.5f, 0.05f);
    int mix = static_cast<int>(std::lround(255 * a));
    ExpectPixel(55, 80, {mix, mix, 255});
}

TEST_F(WorldRenderTest, TiledModeRepeatsTheSpriteOverItsSizeCuttingTheLastTiles) {
    Open(90, 160);
    MakeCamera();
    // One-unit tiles over 2.5 x 1.5 units from the bottom-left pivot at the origin: screen
    // x 45..70, y 65..80; tiles start at the top-left, the last column and row are halves.
    SpriteRenderer* r = Place(MakeSprite(Quad, 2, 0, 0), {0, 0, 0});
    r->set_drawMode(SpriteRenderer::DrawMode::Tiled);
    r->set_size({2.5f, 1.5f});
    Draw();
    ExpectPixel(47, 67, Red);
    ExpectPixel(52, 72, White);
    ExpectPixel(57, 67, Red); // second column starts a new tile
    ExpectPixel(67, 67, Red); // half column: the sprite's left half
    ExpectPixel(69, 72, Blue);
    ExpectPixel(47, 77, Red); // half row: the sprite's top half
    ExpectPixel(52, 77, Green);
    ExpectPixel(69, 79, Red);
    ExpectPixel(71, 70, Grey);
    ExpectPixel(50, 64, Grey);
    ExpectPixel(50, 80, Grey);
}

TEST_F(WorldRenderTest, ParticlesDrawAsSquaresFadingFromStartToEndColour) {
    Open(90, 160);
    MakeCamera();
    GameObject* go = GameObject::Create("Spark");
    auto* effect = go->AddComponent<engine::ParticleSystem>();
    effect->Stop();
    effect->Clear();
    effect->set_startSpeed({0, 0});
    effect->set_startSize({1, 1});
    effect->set_endSize(0.5f);
    effect->set_startLifetime({1, 1});
    effect->set_startColor({1, 0, 0});
    effect->set_endColor({0, 0, 1});
    effect->set_sortingOrder(1);
    Place(Plain("#00FF00"), {0, 0, 0}); // under the particle by order
    effect->Emit(1);
    StepSeconds(0.5);
    Draw();
    // Half way: purple, 0.75 units (7.5 pixels) across; the green sprite shows round it.
    ExpectPixel(45, 80, {128, 0, 127});
    ExpectPixel(42, 80, {128, 0, 127});
    ExpectPixel(40, 80, Green);
}

TEST_F(WorldRenderTest, LetterboxKeepsTheShaftWidthAndBarsOnlyOutsideTheAspectRange) {
    struct Case {
        int width, height;
        float visibleWidth, visibleHeight; // units, at orthographicSize 8
        ScreenRect drawn;
    };
    const Case cases[] = {
        {540, 960, 9, 16, {0, 0, 540, 960}},        // 9:16, the design screen
        {1080, 2340, 9, 19.5f, {0, 0, 1080, 2340}}, // 9:19.5 phone
        {1080, 2520, 9, 21, {0, 0, 1080, 2520}},    // 9:21, the tallest filled
        {768, 1024, 9, 12, {0, 0, 768, 1024}},      // 3:4 tablet
        {1080, 2700, 9, 21, {0, 90, 1080, 2520}},   // taller: bars above and below
        {1280, 720, 9, 12, {370, 0, 540, 720}},     // landscape window: bars at the sides
    };
    Camera* camera = MakeCamera({3, -20, -10});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Camera::SetScreenSize(c.width, c.height);
        EXPECT_EQ(Camera::targetRect(), c.drawn);
        EXPECT_EQ(camera->pixelWidth(), c.drawn.width);
        EXPECT_EQ(camera->pixelHeight(), c.drawn.height);
        EXPECT_NEAR(2 * camera->halfWidth(), c.visibleWidth, 1e-4);
        EXPECT_NEAR(2 * camera->halfHeight(), c.visibleHeight, 1e-3);
        // The view's corners map onto the drawn area's corners, and back.
        Vector3 topLeft = camera->ViewportToWorldPoint({0, 1, 0});
        Vector3 screen = camera->WorldToScreenPoint(topLeft);
        EXPECT_NEAR(screen.x, c.drawn.x, 1e-2);
        EXPECT_NEAR(screen.y, c.drawn.y, 1e-2);
        Vector3 bottomRight =
            camera->ScreenToWorldPoint({static_cast<float>(c.drawn.x + c.drawn.width),
                                        static_cast<float>(c.drawn.y + c.drawn.height), 0});
        EXPECT_NEAR(bottomRight.x, 3 + c.visibleWidth / 2, 1e-3);
        EXPECT_NEAR(bottomRight.y, -20 - c.visibleHeight / 2, 1e-3);
    }
}

TEST_F(WorldRenderTest, WorldStaysInsideTheDrawnAreaWhileCanvasesCoverTheWholeScreen) {
    // 160 x 90: the 3:4 area is 68 x 90 pixels from column 46; 68 / 9 pixels a unit.
    Open(160, 90);
    Camera* camera = MakeCamera();
    SpriteRenderer* floor = Place(Plain("#FF0000"), {0, 0, 0});
    floor->transform()->set_localScale({40, 40, 1});
    Place(Plain("#00FF00"), {2, -3, 0})->set_sortingOrder(1);
    GameObject* canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    GameObject* strip = GameObject::Create("Strip", true);
    auto* rt = static_cast<engine::RectTransform*>(strip->transform());
    rt->SetParent(canvas->transform(), false);
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 0});
    rt->set_pivot({0.5f, 0});
    rt->set_sizeDelta({0, 10});
    strip->AddComponent<engine::Image>()->set_color({0, 0, 1});
    Draw();
    EXPECT_EQ(Camera::targetRect(), (ScreenRect{46, 0, 68, 90}));
    ExpectPixel(45, 40, Black);
    ExpectPixel(46, 40, Red);
    ExpectPixel(113, 40, Red);
    ExpectPixel(114, 40, Black);
    ExpectPixel(5, 85, Blue); // the canvas reaches into the bars
    ExpectPixel(155, 85, Blue);
    Vector3 green = camera->WorldToScreenPoint({2, -3, 0});
    ExpectPixel(static_cast<int>(green.x), static_cast<int>(green.y), Green);
}

TEST_F(WorldRenderTest, WorldScaledIntoTheScreenSurfaceMatchesSdlsStretch) {
    MakeCamera();
    SpriteRenderer* floor = Place(Plain("#FF0000"), {0, 0, 0});
    floor->transform()->set_localScale({40, 40, 1});
    Place(MakeSprite(Quad, 2), {1.3f, -2.7f, 0}, 1);
    Place(MakeSprite(Quad, 1), {-3.1f, 4.45f, 0}, 1)->set_color({1, 1, 1, 0.5f});
    // Whole and fractional scales, with and without bars beside the world.
    for (auto [width, height] : {std::pair{1080, 2340}, {1000, 1700}, {333, 700}, {1200, 1000}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::vector<uint32_t> sdl = DrawnBy(false, width, height);
        EXPECT_EQ(Differing(sdl, DrawnBy(true, width, height)), 0u);
        const size_t centre =
            static_cast<size_t>(height / 2) * width + static_cast<size_t>(width / 2);
        EXPECT_EQ(sdl[centre] & 0xFFFFFFu, 0xFF0000u) << "the world was drawn";
    }
}

TEST_F(WorldRenderTest, SceneFilesSetRendererFieldsByName) {
    auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
        {"name": "Wall", "components": [{"type": "SpriteRenderer", "sprite": "Gun1",
            "color": "#FF000080", "flipX": true, "flipY": true, "sortingOrder": -2,
            "drawMode": "Tiled", "size": [1, 16]}]},
        {"name": "Boom", "components": [{"type": "ParticleSystem", "playOnAwake": false,
            "looping": true, "duration": 2, "maxParticles": 7, "burstCount": 3,
            "emissionRate": 4, "startLifetime": [0.5, 1], "startSpeed": 3,
            "startSize": [0.1, 0.2], "endSize": 0, "startColor": "#FFFF00",
            "endColor": "#FF000000", "direction": 45, "spread": 30, "radius": 0.5,
            "gravityModifier": 1.5, "drag": 0.25, "sprite": null, "sortingOrder": 5}]}]})"),
                                          "test.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* wall = roots[0]->GetComponent<SpriteRenderer>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->sprite(), engine::SpriteLibrary::Get("Gun1"));
    EXPECT_NEAR(wall->color().a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(wall->flipX());
    EXPECT_TRUE(wall->flipY());
    EXPECT_EQ(wall->sortingOrder(), -2);
    EXPECT_EQ(wall->drawMode(), SpriteRenderer::DrawMode::Tiled);
    EXPECT_EQ(wall->size(), engine::Vector2(1, 16));
    auto* boom = roots[1]->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(boom, nullptr);
    EXPECT_FALSE(boom->isPlaying());
    EXPECT_TRUE(boom->looping());
    EXPECT_EQ(boom->maxParticles(), 7);
    EXPECT_EQ(boom->burstCount(), 3);
    EXPECT_FLOAT_EQ(boom->startLifetime().max, 1);
    EXPECT_FLOAT_EQ(boom->startSpeed().min, 3);
    EXPECT_FLOAT_EQ(boom->startSpeed().max, 3);
    EXPECT_FLOAT_EQ(boom->endColor().a, 0);
    EXPECT_FLOAT_EQ(boom->gravityModifier(), 1.5f);
    EXPECT_EQ(boom->sortingOrder(), 5);
    EXPECT_THROW(engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [{"name": "A",
        "components": [{"type": "ParticleSystem", "startSpeed": [3, 1]}]}]})"),
                                          "bad.json"),
                 engine::DataError);
}
