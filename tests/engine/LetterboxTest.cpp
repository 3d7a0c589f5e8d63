// The letterbox: the portrait picture whole and centred in windows of every shape, a headless
// display of another shape drawing between bars, and pointer positions arriving in the picture's
// own pixels.
#include "engine/render/Letterbox.h"

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Display.h"
#include "fixtures/EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

namespace {

constexpr float Tallest = 9.0f / 19.5f;
constexpr float Widest = 3.0f / 4.0f;

TEST(LetterboxTest, PortraitPictureStaysWholeAndCentredAtEverySize) {
    struct Case {
        int w, h;
        engine::WindowArea expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // within the bounds: the whole window
        {768, 1024, {0, 0, 768, 1024}},    // the widest shape itself
        {1080, 2340, {0, 0, 1080, 2340}},  // the tallest shape itself
        {1280, 800, {340, 0, 600, 800}},   // landscape: bars at the sides
        {900, 900, {112, 0, 675, 900}},    // square: bars at the sides, odd pixel right
        {1920, 1080, {555, 0, 810, 1080}}, // a full-HD screen
        {540, 1400, {0, 115, 540, 1170}},  // taller than a phone: bars above and below
        {100, 2000, {0, 891, 100, 217}},   {0, 600, {0, 0, 0, 0}}, // no window yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const engine::WindowArea r = engine::Letterbox::Fit(c.w, c.h, Tallest, Widest);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_LE(r.x + r.width, c.w);
        EXPECT_LE(r.y + r.height, c.h);
    }
    EXPECT_EQ(engine::Letterbox::Fit(1280, 800, 0.0f, 0.0f).width, 1280) << "unbounded";
}

class LetterboxDisplayTest : public EngineFixture {
protected:
    void TearDown() override {
        engine::Display::Close();
        EngineFixture::TearDown();
    }
};

TEST_F(LetterboxDisplayTest, HeadlessDisplayOfAnotherShapeDrawsThePictureBetweenBars) {
    std::string error;
    engine::DisplayOptions options{true, 1280, 800, "Deepshot"};
    options.minAspect = Tallest;
    options.maxAspect = Widest;
    ASSERT_TRUE(engine::Display::Open(options, &error)) << error;
    EXPECT_EQ(engine::Display::width(), 600);
    EXPECT_EQ(engine::Display::height(), 800);
    engine::Display::Render();
    const std::string shot = (_saveDir / "shot.png").string();
    ASSERT_TRUE(engine::Display::SaveScreenshot(shot));
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1280) << "the window as shown, bars included";
    EXPECT_EQ(png->h, 800);
    SDL_FreeSurface(png);
    std::vector<uint32_t> picture;
    ASSERT_TRUE(engine::Display::ReadPixels(picture));
    EXPECT_EQ(picture.size(), 600u * 800u);
}

TEST_F(LetterboxDisplayTest, PointerPositionsArriveInThePicturesPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640; // the middle of a 1280x800 window
    e.button.y = 400;
    const engine::WindowArea game = engine::Letterbox::Fit(1280, 800, Tallest, Widest);
    engine::SdlInput::HandleEvent(e, {1280, 800}, {1280, 800},
                                  {static_cast<float>(game.x), static_cast<float>(game.y)});
    Step();
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(300, 400, 0));
}

} // namespace
