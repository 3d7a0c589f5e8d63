// Named colours, hexadecimal text to colour and back, and alpha replacement.
#include "game/util/ColorExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::Color;

// Checks that colours built from bytes, from hexadecimal text and from named constants agree, and
// that writing a colour out and reading it back loses nothing. A byte stands for the float byte /
// 255, and this helper compares channel by channel on that footing, allowing for float rounding.
// The tests share no state, so their order does not matter.
void ExpectBytes(Color c, int r, int g, int b, int a) {
    EXPECT_FLOAT_EQ(c.r, r / 255.0f);
    EXPECT_FLOAT_EQ(c.g, g / 255.0f);
    EXPECT_FLOAT_EQ(c.b, b / 255.0f);
    EXPECT_FLOAT_EQ(c.a, a / 255.0f);
}

} // namespace

TEST(ColorExtensionTest, NamedColoursHoldTheCssValuesOpaque) {
    // The web values, not the X11 ones, where the two disagree (Gray, Green, Maroon, Purple),
    // and the odd spellings the game uses.
    struct Case {
        const char* name;
        Color color;
        int r, g, b;
    };
    const Case cases[] = {
        {"AliceBlue", ColorExtension::AliceBlue, 240, 248, 255},
        {"Gray", ColorExtension::Gray, 128, 128, 128},
        {"Green", ColorExtension::Green, 0, 128, 0},
        {"Maroon", ColorExtension::Maroon, 128, 0, 0},
        {"Purple", ColorExtension::Purple, 128, 0, 128},
        {"LightGoldenodYellow", ColorExtension::LightGoldenodYellow, 250, 250, 210},
        {"Lavenderblush", ColorExtension::Lavenderblush, 255, 240, 245},
        {"Mintcream", ColorExtension::Mintcream, 245, 255, 250},
        {"Olivedrab", ColorExtension::Olivedrab, 107, 142, 35},
        {"Orangered", ColorExtension::Orangered, 255, 69, 0},
        {"PaleVioletred", ColorExtension::PaleVioletred, 219, 112, 147},
        {"Crimson", ColorExtension::Crimson, 220, 20, 60},
        {"Red", ColorExtension::Red, 255, 0, 0},
        {"YellowGreen", ColorExtension::YellowGreen, 154, 205, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RGBToColor is called without an alpha, so its default must be opaque too for the two
        // colours to match.
        EXPECT_EQ(c.color, ColorExtension::RGBToColor(c.r, c.g, c.b));
        EXPECT_EQ(c.color.a, 1.0f);
    }
}

TEST(ColorExtensionTest, RGBToColorDividesByTwoHundredFiftyFiveAndKeepsTheAlpha) {
    ExpectBytes(ColorExtension::RGBToColor(31, 36, 40), 31, 36, 40, 255);
    // The alpha is a fraction from 0 to 1, unlike the other three arguments, which are bytes: 51
    // becomes 51 / 255 = 0.2 while 0.5 stays as it is.
    Color half = ColorExtension::RGBToColor(255, 0, 51, 0.5f);
    EXPECT_EQ(half, Color(1.0f, 0.0f, 0.2f, 0.5f));
}

TEST(ColorExtensionTest, HexToColorReadsSixOrEightDigitsWithOrWithoutHash) {
    struct Case {
        const char* hex;
        int r, g, b, a;
    };
    // Six digits leave the alpha at 255, and eight give it in the last pair, so 80 reads as 128.
    // Upper and lower case give the same colour.
    const Case cases[] = {
        {"1F2428", 31, 36, 40, 255},       {"#1F2428", 31, 36, 40, 255},
        {"#57FF6DFF", 87, 255, 109, 255},  {"#57ff6dff", 87, 255, 109, 255},
        {"#DBDBDBFF", 219, 219, 219, 255}, {"009688FF", 0, 150, 136, 255},
        {"#00968880", 0, 150, 136, 128},   {"00000000", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        ExpectBytes(ColorExtension::HexToColor(c.hex), c.r, c.g, c.b, c.a);
    }
}

TEST(ColorExtensionTest, HexToColorReadsShortFormsAndGivesClearForAnythingElse) {
    // Each digit of a short form is doubled: F80 reads as FF, 88, 00, which is 255, 136, 0. A
    // fourth digit is the alpha, so 8 becomes 88, or 136.
    ExpectBytes(ColorExtension::HexToColor("#F80"), 255, 136, 0, 255);
    ExpectBytes(ColorExtension::HexToColor("f808"), 255, 136, 0, 136);
    const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
    // These fail by length (none, five, seven or nine digits), by a character that is no
    // hexadecimal digit, by a second hash or by a leading space, which is not trimmed. "red" has
    // the length of a short form but fails on its first letter. The result is transparent black,
    // with no exception.
    for (const char* invalid : {"", "#", "12345", "1234567", "123456789", "GG0000", "#12#456",
                                "##FFFFFF", " FFFFFF", "red"}) {
        SCOPED_TRACE(invalid);
        EXPECT_EQ(ColorExtension::HexToColor(invalid), clear);
    }
}

TEST(ColorExtensionTest, ColorToHexWritesEightUpperCaseDigitsRoundedAndClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color color;
        const char* hex;
    };
    // Rounding goes to the nearest byte: 0.5 * 255 = 127.5 gives 80, 0.998 * 255 = 254.49 gives
    // FE, and 0.001 * 255 = 0.255 gives 00. Values outside 0 to 1 are clamped, and a NaN channel
    // is written as 00.
    const Case cases[] = {
        {ColorExtension::Red, "FF0000FF"},
        {ColorExtension::WithAlpha(ColorExtension::Black, 0.0f), "00000000"},
        {{0.5f, 0.2f, 0.998f, 0.001f}, "8033FE00"},
        {{1.5f, -0.2f, nan, 2.0f}, "FF0000FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ColorExtension::ColorToHex(c.color), c.hex);
    }
}

TEST(ColorExtensionTest, EveryByteSurvivesTheRoundTripThroughHex) {
    for (int v = 0; v < 256; ++v) {
        // The factors 7 and 13 are odd, so modulo 256 they run through all byte values in a
        // scattered order, and every channel meets all 256 of them. The alpha is divided here
        // because RGBToColor takes it as a fraction.
        Color c = ColorExtension::RGBToColor(v, 255 - v, (v * 7) % 256, (v * 13 % 256) / 255.0f);
        std::string hex = ColorExtension::ColorToHex(c);
        ASSERT_EQ(ColorExtension::HexToColor(hex), c) << hex;
        ASSERT_EQ(ColorExtension::ColorToHex(ColorExtension::HexToColor("#" + hex)), hex);
    }
}

TEST(ColorExtensionTest, WithAlphaReplacesOnlyTheAlpha) {
    // The three colour channels differ from one another, so a swapped or altered one would show.
    Color c = ColorExtension::WithAlpha(ColorExtension::CornflowerBlue, 0.25f);
    EXPECT_EQ(c, Color(100 / 255.0f, 149 / 255.0f, 237 / 255.0f, 0.25f));
}
