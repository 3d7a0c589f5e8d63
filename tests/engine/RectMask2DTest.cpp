// RectMask2D: what is drawn below a mask is cut to its rectangle (and to every mask above it),
// what is drawn beside it is not, and pointers outside it pass through what it hides.
#include "engine/ui/RectMask2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "fixtures/DisplayFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

constexpr uint32_t Black = 0x000000FF;
constexpr uint32_t Red = 0xFF0000FF;
constexpr uint32_t Green = 0x00FF00FF;

class RectMask2DTest : public DisplayFixture {
protected:
    // A rect over the screen box x0..x1, y0..y1 (pixels from the top-left, y down) of a
    // 100 x 100 display.
    static GameObject* Box(const char* name, Transform* parent, float x0, float y0, float x1,
                           float y1) {
        GameObject* go = GameObject::Create(name, true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(parent, false);
        rt->set_sizeDelta({x1 - x0, y1 - y0});
        rt->set_position({(x0 + x1) / 2, 100.0f - (y0 + y1) / 2, 0});
        return go;
    }
    static void Paint(GameObject* go, Color c) { go->AddComponent<engine::Image>()->set_color(c); }
    static uint32_t PixelAt(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * 100 + static_cast<size_t>(x)];
    }
};

} // namespace

TEST_F(RectMask2DTest, DrawingBelowAMaskIsCutToItsRectangleAndNestedMasksOverlap) {
    Open(100, 100);
    GameObject* canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    GameObject* mask = Box("Mask", canvas->transform(), 20, 20, 60, 60);
    mask->AddComponent<engine::RectMask2D>();
    Paint(Box("Under", mask->transform(), 0, 0, 100, 100), {1, 0, 0, 1});
    GameObject* inner = Box("Inner", mask->transform(), 40, 40, 100, 100);
    inner->AddComponent<engine::RectMask2D>();
    Paint(Box("Deep", inner->transform(), 0, 0, 100, 100), {0, 1, 0, 1});
    Paint(Box("Beside", canvas->transform(), 70, 0, 100, 30), {0, 1, 0, 1});

    engine::Display::Render();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(engine::Display::ReadPixels(pixels));
    struct Case {
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {10, 10, Black}, {20, 20, Red},   {30, 50, Red},   {59, 30, Red},
        {60, 30, Black}, {30, 60, Black}, {45, 45, Green}, {59, 59, Green},
        {65, 65, Black}, {39, 45, Red},   {85, 15, Green}, // a sibling of the mask is not cut
        {85, 80, Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(PixelAt(pixels, c.x, c.y), c.expected);
    }

    // With the mask off, everything below it shows again.
    mask->GetComponent<engine::RectMask2D>()->set_enabled(false);
    engine::Display::Render();
    ASSERT_TRUE(engine::Display::ReadPixels(pixels));
    EXPECT_EQ(PixelAt(pixels, 10, 10), Red);
    EXPECT_EQ(PixelAt(pixels, 65, 65), Green);
}

TEST_F(RectMask2DTest, PointersOutsideAMaskMissWhatItHides) {
    Open(100, 100);
    GameObject* canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    Paint(Box("Back", canvas->transform(), 0, 0, 100, 100), Color::black());
    GameObject* mask = Box("Mask", canvas->transform(), 20, 20, 60, 60);
    mask->AddComponent<engine::RectMask2D>();
    Paint(Box("Under", mask->transform(), 0, 0, 100, 100), {1, 0, 0, 1});

    struct Case {
        Vector2 point;
        const char* expected;
    };
    const Case cases[] = {{{40, 40}, "Under"}, {{10, 10}, "Back"}, {{80, 40}, "Back"}};
    for (const Case& c : cases) {
        GameObject* hit = engine::EventSystem::Raycast(c.point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expected);
    }
}
