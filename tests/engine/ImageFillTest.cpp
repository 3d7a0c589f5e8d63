// A filled image drawn off screen: only the left share of its rectangle, and for a sprite the
// same share of its pixels, not the whole sprite squeezed.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "fixtures/DisplayFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ImageFillTest : public DisplayFixture {
protected:
    // A 40x10 screen with one image over all of it (one canvas unit is one pixel).
    engine::Image* FullScreenImage(engine::Color color) {
        Open(40, 10);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::GameObject::Create("Bar", true);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetParent(canvas->transform(), false);
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_sizeDelta({40, 10});
        auto* image = go->AddComponent<engine::Image>();
        image->set_color(color);
        return image;
    }
    // Red channel of each column of the middle row.
    std::vector<int> RedRow() {
        engine::Display::Render();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(engine::Display::ReadPixels(pixels));
        std::vector<int> row;
        for (int x = 0; x < 40; ++x) {
            row.push_back(static_cast<int>(pixels.at(static_cast<size_t>(5 * 40 + x)) >> 24));
        }
        return row;
    }
};

} // namespace

TEST_F(ImageFillTest, FillAmountDrawsTheLeftShareOfAColourRectangle) {
    engine::Image* bar = FullScreenImage({1, 0, 0});
    struct Case {
        float fill;
        int litColumns;
    };
    for (const Case& c :
         {Case{1.0f, 40}, Case{0.25f, 10}, Case{0.0f, 0}, Case{-1.0f, 0}, Case{2.0f, 40}}) {
        bar->set_fillAmount(c.fill);
        const std::vector<int> row = RedRow();
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(row[static_cast<size_t>(x)], x < c.litColumns ? 255 : 0)
                << "fill " << c.fill << ", column " << x;
        }
    }
}

TEST_F(ImageFillTest, HalfFilledSpriteShowsItsLeftHalfUnscaled) {
    engine::Image* bar = FullScreenImage({1, 1, 1});
    bar->set_sprite(engine::SpriteLibrary::ParseText("Halves", R"(palette
r #FF0000
k #000000
pixels
rk
)",
                                                     "Halves.txt"));
    bar->set_fillAmount(0.5f);
    const std::vector<int> row = RedRow();
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[19], 255);
    EXPECT_EQ(row[20], 0) << "the right half of the screen stays empty";
    EXPECT_EQ(row[39], 0);
}
