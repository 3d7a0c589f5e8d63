// Text labels: line layout, where the block lands for each alignment (read back from an
// off-screen frame), tints and fading, the canvas scale, re-rendering only on change, fonts.
#include "engine/ui/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Display.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RichText.h"
#include "fixtures/DisplayFixture.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::TextAlignment;
using engine::TextRenderer;

// Lit pixels of a frame: their bounding box and the brightest channels.
struct Ink {
    // The box starts inside out, so the first lit pixel replaces all four edges through min and
    // max.
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1; // exclusive
    int bottom = -1;
    int maxR = 0;
    int maxG = 0;
    int maxB = 0;
    // A lit pixel in column 0 already makes the exclusive right edge 1, so -1 remains only when
    // nothing was lit.
    bool any() const { return right >= 0; }
    // With exclusive right and bottom edges the plain mean is the centre: columns 10 to 19 give
    // (10 + 20) / 2 = 15.
    float centreX() const { return (left + right) * 0.5f; }
    float centreY() const { return (top + bottom) * 0.5f; }
};

// Builds small label scenes and measures what they draw. A test that draws calls Open first for a
// display of known size, then makes a canvas and labels, and compares the Ink from Draw with
// positions worked out from that size.
class TextTest : public DisplayFixture {
protected:
    // A root canvas; without a factor, one canvas unit is one pixel.
    static GameObject* MakeCanvas(float scaleFactor = 0.0f) {
        GameObject* go = GameObject::Create("Canvas", true);
        // The default factor of 0 adds no scaler.
        if (scaleFactor > 0.0f) {
            auto* scaler = go->AddComponent<engine::CanvasScaler>();
            scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
            scaler->set_scaleFactor(scaleFactor);
        }
        go->AddComponent<engine::Canvas>();
        return go;
    }

    // A white label whose rect has its bottom-left corner at (x, y) canvas units.
    static Text* MakeLabel(GameObject* canvas, const std::string& text, float x, float y, float w,
                           float h, float fontSize = 30.0f) {
        GameObject* go = GameObject::Create("Label", true);
        // The cast relies on Create having been asked for a RectTransform through its second
        // argument.
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(canvas->transform(), false);
        // With both anchors and the pivot at the parent's bottom-left corner, the anchored
        // position is the rect's own corner and the size delta is its full size.
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_anchoredPosition({x, y});
        rt->set_sizeDelta({w, h});
        auto* label = go->AddComponent<Text>();
        label->set_text(text);
        label->set_fontSize(fontSize);
        return label;
    }

    // Renders one frame, reads it back and gathers the ink. Rows come top first, so y grows
    // downwards here while canvas units grow upwards.
    Ink Draw() {
        engine::Display::Render();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(engine::Display::ReadPixels(pixels));
        Ink ink;
        int w = engine::Display::width();
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Red sits in the highest byte and the lowest one is ignored: 0xFF800000 reads as 255,
            // 128, 0.
            int r = static_cast<int>(pixels[i] >> 24);
            int g = static_cast<int>((pixels[i] >> 16) & 0xFF);
            int b = static_cast<int>((pixels[i] >> 8) & 0xFF);
            // The channel maxima take in every pixel, even those too faint for the box below, so a
            // dim colour can still be measured.
            ink.maxR = std::max(ink.maxR, r);
            ink.maxG = std::max(ink.maxG, g);
            ink.maxB = std::max(ink.maxB, b);
            // The threshold keeps the faint rims of smoothed glyphs from widening the box.
            if (std::max({r, g, b}) > 40) {
                int x = static_cast<int>(i) % w;
                int y = static_cast<int>(i) / w;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x + 1);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
        return ink;
    }
};

// Lines of a layout of one size, as text, from the pieces' rows.
std::vector<std::string> Lines(const std::string& text, float maxWidth) {
    // Size 20 at scale 1 matches the face that Width measures with, so widths from there can be
    // used as wrap limits here.
    std::vector<engine::RichTextRun> runs;
    engine::RichText::Parse(text, 20.0f, false, runs);
    engine::TextLayout layout;
    layout.Build(text, runs, 1.0f, maxWidth, 0.0f, TextRenderer::Instance().fonts());
    // The map sorts by y, which puts the rows in reading order; pieces that share a y are joined
    // in the order the layout lists them.
    std::map<int, std::string> rows;
    for (const engine::TextPiece& piece : layout.pieces()) {
        rows[piece.y] += text.substr(piece.begin, piece.length);
    }
    std::vector<std::string> out;
    for (const auto& [y, line] : rows) {
        out.push_back(line);
    }
    // Empty lines have no pieces: the count tells them.
    EXPECT_GE(layout.lineCount(), static_cast<int>(out.size())) << text;
    return out;
}

// Pixel width of the text on one line in the regular face of size 20, as SDL_ttf measures it. The
// font has to be loaded before, since the face goes straight to the library.
int Width(const std::string& text) {
    TTF_Font* face = TextRenderer::Instance().fonts().Get(20, false);
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(face, text.c_str(), &w, &h);
    return w;
}

TEST_F(TextTest, LinesWrapAtSpacesWithinTheWidthAndBreakAtNewlines) {
    ASSERT_TRUE(TextRenderer::Instance().fonts().Load());
    // One pixel of slack lets the three words fit without leaving room for a fourth.
    float fitsThree = static_cast<float>(Width("one two three")) + 1.0f;
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
        int lineCount;
    };
    // A width of 0 means no wrapping. The line count exceeds the listed rows where a line is
    // empty: "one\n\ntwo" has three lines but text on two, and a newline at the end opens a second
    // line. Spaces at a wrap vanish, leading ones stay, and a word wider than the limit gets a
    // line to itself.
    const std::vector<Case> cases = {
        {"one two three", 0.0f, {"one two three"}, 1},
        {"one two three", fitsThree, {"one two three"}, 1},
        {"one two three four five", fitsThree, {"one two three", "four five"}, 2},
        {"one two three   four", fitsThree, {"one two three", "four"}, 2},
        {"one\ntwo three", 0.0f, {"one", "two three"}, 2},
        {"one\n\ntwo", 0.0f, {"one", "two"}, 3},
        {"one\n", 0.0f, {"one"}, 2},
        {"  indented", 0.0f, {"  indented"}, 1},
        {"a unbreakablewordislonger b", 10.0f, {"a", "unbreakablewordislonger", "b"}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text;
        std::vector<engine::RichTextRun> runs;
        engine::RichText::Parse(c.text, 20.0f, false, runs);
        engine::TextLayout layout;
        layout.Build(c.text, runs, 1.0f, c.width, 0.0f, TextRenderer::Instance().fonts());
        EXPECT_EQ(layout.lineCount(), c.lineCount) << c.text;
        if (c.width > 0.0f) {
            // A word that cannot be broken may exceed the limit, so the bound is the larger of
            // that word's width and the limit plus two pixels: with a limit of 10, the word
            // decides.
            EXPECT_LE(layout.width(),
                      std::max(static_cast<int>(c.width) + 2, Width("unbreakablewordislonger")))
                << c.text;
        }
    }
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect) {
    Open(300, 300);
    GameObject* canvas = MakeCanvas();
    // The rect covers the whole display, so the expected edges are those of the frame: 0 and 300,
    // with the centre at 150.
    Text* label = MakeLabel(canvas, "Hi", 0, 0, 300, 300);
    struct Case {
        TextAlignment alignment;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 top, 1 middle, 2 bottom
    };
    const std::vector<Case> cases = {
        {TextAlignment::TopLeft, 0, 0},     {TextAlignment::Top, 1, 0},
        {TextAlignment::TopRight, 2, 0},    {TextAlignment::Left, 0, 1},
        {TextAlignment::Center, 1, 1},      {TextAlignment::Right, 2, 1},
        {TextAlignment::BottomLeft, 0, 2},  {TextAlignment::Bottom, 1, 2},
        {TextAlignment::BottomRight, 2, 2},
    };
    for (const Case& c : cases) {
        label->set_alignment(c.alignment);
        Ink ink = Draw();
        ASSERT_TRUE(ink.any());
        // The enum's number, printed when a check fails to tell which alignment it was.
        int name = static_cast<int>(c.alignment);
        // Side bearings keep the ink a few pixels inside the edges.
        if (c.column == 0) {
            EXPECT_LE(ink.left, 6) << name;
        } else if (c.column == 1) {
            EXPECT_NEAR(ink.centreX(), 150.0f, 3.0f) << name;
        } else {
            EXPECT_GE(ink.right, 294) << name;
        }
        // A 30-unit line box: caps start below its top and end above its bottom.
        if (c.row == 0) {
            EXPECT_LE(ink.top, 15) << name;
        } else if (c.row == 1) {
            // The tolerance is wider than for columns because capitals do not fill the line box
            // evenly above and below.
            EXPECT_NEAR(ink.centreY(), 150.0f, 6.0f) << name;
        } else {
            EXPECT_GE(ink.bottom, 280) << name;
        }
    }
}

TEST_F(TextTest, WrappedLabelKeepsToItsRectWidthAndUnwrappedOneRunsOn) {
    Open(400, 200);
    GameObject* canvas = MakeCanvas();
    Text* label = MakeLabel(canvas, "one two three four five", 0, 0, 120, 200);
    label->set_alignment(TextAlignment::TopLeft);
    Ink wrapped = Draw();
    EXPECT_LE(wrapped.right, 122);
    // More than 60 rows of ink cannot come from one line of size 30, which the unwrapped label
    // below keeps under 35.
    EXPECT_GT(wrapped.bottom - wrapped.top, 60);
    label->set_wrap(false);
    Ink single = Draw();
    // Past 200 the text has clearly left its 120-unit rect: without wrapping the rect does not
    // hold it in.
    EXPECT_GT(single.right, 200);
    EXPECT_LT(single.bottom - single.top, 35);
}

TEST_F(TextTest, TaggedWordsKeepTheTagColourAndTheLabelAlphaFadesAllWords) {
    Open(200, 100);
    GameObject* canvas = MakeCanvas();
    Text* label = MakeLabel(canvas, "<#FF0000FF>RED</color>", 0, 0, 200, 100, 60);
    // The label is still white here, so a green channel near 0 shows that the tag's colour
    // replaces the label's.
    Ink red = Draw();
    EXPECT_GE(red.maxR, 250);
    EXPECT_LE(red.maxG, 5);
    // A dark label (a dialog's body text) must not darken the tagged words.
    label->set_color({0.1f, 0.1f, 0.1f, 1});
    Ink onDark = Draw();
    EXPECT_GE(onDark.maxR, 250);
    EXPECT_LE(onDark.maxG, 5);
    label->set_color({0.1f, 0.1f, 0.1f, 0.5f});
    // Only the label's alpha reaches the tagged word: 0.5 * 255 is about 128, while its 0.1 red
    // would have left a far darker value.
    EXPECT_NEAR(Draw().maxR, 128, 3);
    label->set_color({1, 1, 1, 0});
    EXPECT_FALSE(Draw().any());
    // Untagged words beside them still take the label's colour, and follow it.
    label->set_text("<#FF0000FF>RED</color> GGG");
    label->set_color({0, 1, 0, 1});
    Ink mixed = Draw();
    // Both channels are at full strength in one frame because they come from different words, the
    // red from the tag and the green from the label.
    EXPECT_GE(mixed.maxR, 250);
    EXPECT_GE(mixed.maxG, 250);
    label->set_color({0, 0, 1, 1});
    Ink blue = Draw();
    EXPECT_GE(blue.maxR, 250);
    // Green has to be gone completely, so no pixels in the label's previous colour may remain.
    EXPECT_LE(blue.maxG, 5);
    EXPECT_GE(blue.maxB, 250);
}

TEST_F(TextTest, CanvasScaleRendersAtTheFinalPixelSize) {
    Open(400, 400);
    Text* small = MakeLabel(MakeCanvas(), "H", 0, 0, 100, 100, 40);
    Ink one = Draw();
    // Destroying the canvas, the label's parent, takes the label along. The step lets this take
    // effect, so that the next frame shows only the new H.
    engine::Destroy(small->gameObject()->parentObject());
    Step();
    MakeLabel(MakeCanvas(2.0f), "H", 0, 0, 100, 100, 40);
    Ink two = Draw();
    ASSERT_TRUE(one.any() && two.any());
    // The same 40-unit letter must be twice as tall in pixels, give or take rounding.
    EXPECT_NEAR(two.bottom - two.top, 2 * (one.bottom - one.top), 2);
    EXPECT_NEAR(two.centreX(), 2 * one.centreX(), 2);
    // Rows count from the top, so each centre is measured from its rect's upper edge: 400 - 100 =
    // 300 at scale 1 and 400 - 200 = 200 at scale 2. A centre at row 350, 50 below the edge,
    // should move to row 300, 100 below it.
    EXPECT_NEAR(two.centreY() - 200, 2 * (one.centreY() - 300), 2);
}

TEST_F(TextTest, LabelIsRenderedAgainOnlyWhenItChanges) {
    Open(200, 100);
    GameObject* canvas = MakeCanvas();
    Text* label = MakeLabel(canvas, "Score: 10", 0, 0, 200, 100);
    TextRenderer& renderer = TextRenderer::Instance();
    // Applies a change, draws two frames and returns how many renderings they took. Two draws tell
    // a single new rendering (1) from one repeated every frame (2).
    auto rendersAfter = [&](auto change) {
        uint64_t before = renderer.renderCount();
        change();
        Draw();
        Draw();
        return renderer.renderCount() - before;
    };
    // Nothing changes here, yet the new label has no pixels so far, so its first draw costs one
    // rendering.
    EXPECT_EQ(rendersAfter([] {}), 1u);
    EXPECT_EQ(rendersAfter([] {}), 0u);
    // Setting an equal text does not count as a change.
    EXPECT_EQ(rendersAfter([&] { label->set_text("Score: 10"); }), 0u);
    // A new colour once, to white pixels tinted from then on (the next test has the rest).
    EXPECT_EQ(rendersAfter([&] { label->set_color({1, 0, 0, 0.3f}); }), 1u);
    // From here on colour and alpha changes reuse the white pixels, even down to full transparency
    // and back.
    EXPECT_EQ(rendersAfter([&] { label->set_color({1, 0, 0, 0}); }), 0u);
    EXPECT_EQ(rendersAfter([&] { label->set_color({1, 1, 1, 1}); }), 0u);
    EXPECT_EQ(rendersAfter([&] { label->set_text("Score: 20"); }), 1u);
    // Taken before the label turns bold, to show below that the new pixels really are wider.
    int regularWidth = renderer.Rendered(*label, 1.0f)->width;
    EXPECT_EQ(rendersAfter([&] { label->set_bold(true); }), 1u);
    EXPECT_GT(renderer.Rendered(*label, 1.0f)->width, regularWidth);
    // A wrapped label follows its width; an unwrapped one does not care.
    EXPECT_EQ(rendersAfter([&] { label->rectTransform()->set_sizeDelta({150, 100}); }), 1u);
    label->set_wrap(false);
    // Absorbs whatever rendering the wrap change causes, so that it is not counted against the
    // resize that follows.
    Draw();
    EXPECT_EQ(rendersAfter([&] { label->rectTransform()->set_sizeDelta({180, 100}); }), 0u);
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    // Labels are rendered at their final pixel size, so a new canvas factor needs new pixels
    // although the label itself is unchanged.
    EXPECT_EQ(rendersAfter([&] { scaler->set_scaleFactor(1.5f); }), 1u);
}

TEST_F(TextTest, SteadyColourIsBakedInAndAChangingOneTintsWithoutRenderingEachFrame) {
    Open(200, 100);
    Text* label = MakeLabel(MakeCanvas(), "GOLD", 0, 0, 200, 100, 60);
    label->set_color({1, 0.5f, 0, 1});
    TextRenderer& renderer = TextRenderer::Instance();
    // Compares the brightest value of each channel, which comes from fully covered glyph pixels;
    // the tolerance of 3 allows for rounding in tinting and blending.
    auto expectColour = [](const Ink& ink, int r, int g, int b) {
        EXPECT_NEAR(ink.maxR, r, 3);
        EXPECT_NEAR(ink.maxG, g, 3);
        EXPECT_NEAR(ink.maxB, b, 3);
    };
    expectColour(Draw(), 255, 128, 0);
    // Counted from after the first draw, so the initial rendering is left out of the totals below.
    uint64_t before = renderer.renderCount();
    // A colour tween: one rendering to white pixels, then every frame's colour by tinting.
    for (int frame = 1; frame <= 10; ++frame) {
        // Red falls while blue rises: frame 2 has t = 0.2, so red is 0.8 * 255 = 204 and blue 51,
        // with green staying at 128.
        float t = static_cast<float>(frame) / 10.0f;
        label->set_color({1 - t, 0.5f, t, 1});
        SCOPED_TRACE(frame);
        expectColour(Draw(), static_cast<int>(std::lround((1 - t) * 255)), 128,
                     static_cast<int>(std::lround(t * 255)));
    }
    EXPECT_EQ(renderer.renderCount() - before, 1u);
    // Held still, the colour goes back into the pixels once; the label looks the same.
    for (int frame = 0; frame < TextRenderer::SteadyDrawsToBake + 5; ++frame) {
        expectColour(Draw(), 0, 128, 255);
    }
    // The total so far is one rendering to white for the tween and one for baking the final
    // colour.
    EXPECT_EQ(renderer.renderCount() - before, 2u);
    // New text keeps the baked colour; a faded baked label fades.
    label->set_text("GILT");
    label->set_color({0, 0.5f, 1, 0.5f});
    // Half alpha over the dark background halves the channels: 0.5 * 0.5 * 255 is about 64 for
    // green and 0.5 * 255 about 128 for blue.
    expectColour(Draw(), 0, 64, 128);
    // The third rendering is for the new text; the change of alpha adds none.
    EXPECT_EQ(renderer.renderCount() - before, 3u);
}

TEST_F(TextTest, DestroyedLabelsLetTheirPixelsGo) {
    Open(200, 100);
    GameObject* canvas = MakeCanvas();
    TextRenderer& renderer = TextRenderer::Instance();
    // The renderer is one shared instance, so labels cached by earlier tests are dropped before
    // counting.
    renderer.Clear();
    Text* first = MakeLabel(canvas, "one", 0, 0, 200, 50);
    Text* second = MakeLabel(canvas, "two", 0, 50, 200, 50);
    Draw();
    EXPECT_EQ(renderer.cachedLabels(), 2u);
    engine::Destroy(first->gameObject());
    engine::Destroy(second->gameObject());
    // Lets the destruction take effect before the next label is made.
    Step();
    MakeLabel(canvas, "three", 0, 0, 200, 50);
    Draw();
    // The count is read after another draw, so the old entries must be gone by then, not at the
    // very moment of destruction. If they were kept, it would be 3.
    EXPECT_EQ(renderer.cachedLabels(), 1u);
}

TEST_F(TextTest, FontComesFromTheSettingsOrTheInstalledPackages) {
    // This cache is shared with the other tests, so the candidates and settings changed here have
    // to be put back at the end.
    engine::FontCache& fonts = TextRenderer::Instance().fonts();
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    engine::Settings::Override({{"ui", {{"font", dejavu}}}});
    // The path is looked up again only after a reset, so each change of the settings is followed
    // by one.
    fonts.Reset();
    EXPECT_EQ(fonts.regularPath(), dejavu);

    // With no font in the settings, the first of the known fonts is expected, which requires that
    // one to be installed on the machine.
    engine::Settings::Override(nlohmann::json::object());
    fonts.Reset();
    EXPECT_EQ(fonts.regularPath(), engine::FontCache::KnownFonts().front().regular);

    // Without any font: one message, and labels draw nothing.
    fonts.SetCandidates({{"/nonexistent/Missing.ttf", ""}});
    Open(100, 100);
    MakeLabel(MakeCanvas(), "lost", 0, 0, 100, 100);
    // The capture spans two draws, so a message printed on every frame would show up twice.
    testing::internal::CaptureStderr();
    Ink ink = Draw();
    Draw();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ink.any());
    EXPECT_NE(messages.find("no font found"), std::string::npos) << messages;
    // The first and the last occurrence are at the same position only if the message was printed
    // once.
    EXPECT_EQ(messages.find("no font found"), messages.rfind("no font found")) << messages;

    // Restores the shared state for later tests; the last check confirms that a font is found
    // again.
    fonts.SetCandidates({});
    engine::Settings::Reset();
    EXPECT_FALSE(fonts.regularPath().empty());
}

} // namespace
