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
#include "fixtures/ScreenBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

// Packed as 0xRRGGBBAA, so the low byte FF is full alpha.
constexpr uint32_t Black = 0x000000FF;
constexpr uint32_t Red = 0xFF0000FF;
constexpr uint32_t Green = 0x00FF00FF;
constexpr float ScreenHeight = 100.0f; // of the 100 x 100 display

class RectMask2DTest : public DisplayFixture {
protected:
    // With no sprite set, the image fills its rect with the colour.
    static void Paint(GameObject* go, Color c) { go->AddComponent<engine::Image>()->set_color(c); }
    // Row 0 is the top; the fixed 100 matches the width passed to Open, so a display of another
    // width needs a change here.
    static uint32_t PixelAt(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * 100 + static_cast<size_t>(x)];
    }
};

} // namespace

TEST_F(RectMask2DTest, DrawingBelowAMaskIsCutToItsRectangleAndNestedMasksOverlap) {
    Open(100, 100);
    GameObject* canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    // ScreenBox takes the left, top, right and bottom edges, not a size: this mask shows pixels 20
    // to 59 on both axes, as the cases at 59 and 60 check.
    GameObject* mask = ScreenBox("Mask", canvas->transform(), 20, 20, 60, 60, ScreenHeight);
    mask->AddComponent<engine::RectMask2D>();
    Paint(ScreenBox("Under", mask->transform(), 0, 0, 100, 100, ScreenHeight), {1, 0, 0, 1});
    // Reaches to 100, but its parent mask ends at 60, so the two leave 40 to 59.
    GameObject* inner = ScreenBox("Inner", mask->transform(), 40, 40, 100, 100, ScreenHeight);
    inner->AddComponent<engine::RectMask2D>();
    Paint(ScreenBox("Deep", inner->transform(), 0, 0, 100, 100, ScreenHeight), {0, 1, 0, 1});
    Paint(ScreenBox("Beside", canvas->transform(), 70, 0, 100, 30, ScreenHeight), {0, 1, 0, 1});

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
    // The inner mask is still on and spans 40 to 100, so this pixel, black before, now shows the
    // deep image.
    EXPECT_EQ(PixelAt(pixels, 65, 65), Green);
}

TEST_F(RectMask2DTest, PointersOutsideAMaskMissWhatItHides) {
    Open(100, 100);
    GameObject* canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    // Covers the whole canvas behind the mask, so a ray that misses the hidden image still lands
    // on something.
    Paint(ScreenBox("Back", canvas->transform(), 0, 0, 100, 100, ScreenHeight), Color::black());
    GameObject* mask = ScreenBox("Mask", canvas->transform(), 20, 20, 60, 60, ScreenHeight);
    mask->AddComponent<engine::RectMask2D>();
    Paint(ScreenBox("Under", mask->transform(), 0, 0, 100, 100, ScreenHeight), {1, 0, 0, 1});

    struct Case {
        Vector2 point;
        const char* expected;
    };
    // "Under" spans the whole screen, so without the mask it would be hit at all three points;
    // {80, 40} lies right of the mask's edge at 60.
    const Case cases[] = {{{40, 40}, "Under"}, {{10, 10}, "Back"}, {{80, 40}, "Back"}};
    for (const Case& c : cases) {
        GameObject* hit = engine::EventSystem::Raycast(c.point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expected);
    }
}
