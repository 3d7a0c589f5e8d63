// The game's 140 named colours (the CSS colour keywords without the "grey" spellings) and the
// conversions between colours, 0..255 channels and hexadecimal RRGGBB / RRGGBBAA text.
#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace color_extension_detail {
// Opaque colour of 0..255 channels. A free function so the constants below can use it at
// compile time (a member of the class would not be defined yet at that point).
constexpr engine::Color Opaque(int red, int green, int blue) {
    // Each channel is converted to float before the division; an integer division would turn every
    // value below 255 into 0. With it, 128 becomes about 0.502 and 255 exactly 1. Nothing is
    // clamped, so an argument of 510 would give a channel of 2.
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, 1.0f};
}
} // namespace color_extension_detail

// A holder of static members only: the colours are compile-time constants built by Opaque, while
// the conversions are ordinary functions defined in the source file. A named colour survives the
// trip to text and back, because ColorToHex rounds each channel to the byte it was made from:
// Coral gives "FF7F50FF", and HexToColor reads that as 255, 127, 80 with full alpha.
class ColorExtension {
public:
    // Deleted because there is no state for an object to carry; the members are reached through
    // the class name.
    ColorExtension() = delete;

    // From here on, each constant is written with its 0..255 channels and stored as 0..1 floats
    // with alpha 1. Static constexpr members are implicitly inline since C++17, so the header can
    // be included in many source files without a separate definition for each colour.
    static constexpr engine::Color AliceBlue = color_extension_detail::Opaque(240, 248, 255);
    static constexpr engine::Color AntiqueWhite = color_extension_detail::Opaque(250, 235, 215);
    // The same channels as Cyan. The two names compare as equal values, so code that maps a colour
    // back to a name cannot tell them apart.
    static constexpr engine::Color Aqua = color_extension_detail::Opaque(0, 255, 255);
    static constexpr engine::Color Aquamarine = color_extension_detail::Opaque(127, 255, 212);
    static constexpr engine::Color Azure = color_extension_detail::Opaque(240, 255, 255);
    static constexpr engine::Color Beige = color_extension_detail::Opaque(245, 245, 220);
    static constexpr engine::Color Bisque = color_extension_detail::Opaque(255, 228, 196);
    // Opaque black, with alpha 1. It differs from the transparent black that HexToColor returns
    // for unreadable text in the alpha channel alone, so a check for failed parsing has to look at
    // alpha and not just at red, green and blue.
    static constexpr engine::Color Black = color_extension_detail::Opaque(0, 0, 0);
    static constexpr engine::Color BlanchedAlmond = color_extension_detail::Opaque(255, 235, 205);
    // The full-strength end of a series of pure blues that differ only in the third channel: Navy
    // 128, DarkBlue 139, MediumBlue 205 and Blue 255.
    static constexpr engine::Color Blue = color_extension_detail::Opaque(0, 0, 255);
    static constexpr engine::Color BlueViolet = color_extension_detail::Opaque(138, 43, 226);
    static constexpr engine::Color Brown = color_extension_detail::Opaque(165, 42, 42);
    static constexpr engine::Color Burlywood = color_extension_detail::Opaque(222, 184, 135);
    static constexpr engine::Color CadetBlue = color_extension_detail::Opaque(95, 158, 160);
    // Very close to LawnGreen, which is (124, 252, 0): each of the two channels in use differs by
    // 3, so the two are hard to tell apart on screen.
    static constexpr engine::Color Chartreuse = color_extension_detail::Opaque(127, 255, 0);
    static constexpr engine::Color Chocolate = color_extension_detail::Opaque(210, 105, 30);
    static constexpr engine::Color Coral = color_extension_detail::Opaque(255, 127, 80);
    static constexpr engine::Color CornflowerBlue = color_extension_detail::Opaque(100, 149, 237);
    static constexpr engine::Color Cornsilk = color_extension_detail::Opaque(255, 248, 220);
    static constexpr engine::Color Crimson = color_extension_detail::Opaque(220, 20, 60);
    // Equal to Aqua in every channel; a change to one of them has to be made to the other as well
    // if they are to stay synonyms.
    static constexpr engine::Color Cyan = color_extension_detail::Opaque(0, 255, 255);
    static constexpr engine::Color DarkBlue = color_extension_detail::Opaque(0, 0, 139);
    static constexpr engine::Color DarkCyan = color_extension_detail::Opaque(0, 139, 139);
    static constexpr engine::Color DarkGoldenrod = color_extension_detail::Opaque(184, 134, 11);
    // Lighter than Gray in spite of its name: 169 against 128, as in CSS. Code that wants a shade
    // darker than Gray needs DimGray at 105.
    static constexpr engine::Color DarkGray = color_extension_detail::Opaque(169, 169, 169);
    static constexpr engine::Color DarkGreen = color_extension_detail::Opaque(0, 100, 0);
    static constexpr engine::Color DarkKhaki = color_extension_detail::Opaque(189, 183, 107);
    static constexpr engine::Color DarkMagenta = color_extension_detail::Opaque(139, 0, 139);
    static constexpr engine::Color DarkOliveGreen = color_extension_detail::Opaque(85, 107, 47);
    // Differs from Orange only in green, 140 against 165, which moves it towards red.
    static constexpr engine::Color DarkOrange = color_extension_detail::Opaque(255, 140, 0);
    static constexpr engine::Color DarkOrchid = color_extension_detail::Opaque(153, 50, 204);
    // Brighter than Maroon, which has red at 128 where this has 139; both leave green and blue at
    // 0.
    static constexpr engine::Color DarkRed = color_extension_detail::Opaque(139, 0, 0);
    static constexpr engine::Color DarkSalmon = color_extension_detail::Opaque(233, 150, 122);
    static constexpr engine::Color DarkSeaGreen = color_extension_detail::Opaque(143, 188, 143);
    static constexpr engine::Color DarkSlateBlue = color_extension_detail::Opaque(72, 61, 139);
    static constexpr engine::Color DarkSlateGray = color_extension_detail::Opaque(47, 79, 79);
    static constexpr engine::Color DarkTurquoise = color_extension_detail::Opaque(0, 206, 209);
    static constexpr engine::Color DarkViolet = color_extension_detail::Opaque(148, 0, 211);
    static constexpr engine::Color DeepPink = color_extension_detail::Opaque(255, 20, 147);
    static constexpr engine::Color DeepSkyBlue = color_extension_detail::Opaque(0, 191, 255);
    // The darkest of the neutral greys here, that is, those with three equal channels. From dark
    // to light they run DimGray 105, Gray 128, DarkGray 169, Silver 192, LightGray 211, Gainsboro
    // 220 and WhiteSmoke 245, with Black and White at the ends.
    static constexpr engine::Color DimGray = color_extension_detail::Opaque(105, 105, 105);
    static constexpr engine::Color DodgerBlue = color_extension_detail::Opaque(30, 144, 255);
    static constexpr engine::Color FireBrick = color_extension_detail::Opaque(178, 34, 34);
    static constexpr engine::Color FloralWhite = color_extension_detail::Opaque(255, 250, 240);
    static constexpr engine::Color ForestGreen = color_extension_detail::Opaque(34, 139, 34);
    // The same channels as Magenta, another pair of names for one value.
    static constexpr engine::Color Fuchsia = color_extension_detail::Opaque(255, 0, 255);
    static constexpr engine::Color Gainsboro = color_extension_detail::Opaque(220, 220, 220);
    static constexpr engine::Color GhostWhite = color_extension_detail::Opaque(248, 248, 255);
    static constexpr engine::Color Gold = color_extension_detail::Opaque(255, 215, 0);
    static constexpr engine::Color Goldenrod = color_extension_detail::Opaque(218, 165, 32);
    // The channel 128 is stored as 128 / 255, about 0.502, slightly above one half. ColorToHex
    // turns it back into 128, so the text is "808080FF"; a grey made from 0.5f also rounds to 128
    // there, although its floats are not equal to these.
    static constexpr engine::Color Gray = color_extension_detail::Opaque(128, 128, 128);
    // Green at 128, not at full strength; the pure (0, 255, 0) is Lime. Code that expects a colour
    // of exactly (0, 1, 0) has to use Lime, since this one has a green channel of about 0.502.
    static constexpr engine::Color Green = color_extension_detail::Opaque(0, 128, 0);
    // Not the same as YellowGreen: this one is the brighter (173, 255, 47), the other is (154,
    // 205, 50). Swapping the two words picks a different colour without a compile error.
    static constexpr engine::Color GreenYellow = color_extension_detail::Opaque(173, 255, 47);
    static constexpr engine::Color Honeydew = color_extension_detail::Opaque(240, 255, 240);
    static constexpr engine::Color HotPink = color_extension_detail::Opaque(255, 105, 180);
    static constexpr engine::Color IndianRed = color_extension_detail::Opaque(205, 92, 92);
    static constexpr engine::Color Indigo = color_extension_detail::Opaque(75, 0, 130);
    static constexpr engine::Color Ivory = color_extension_detail::Opaque(255, 255, 240);
    static constexpr engine::Color Khaki = color_extension_detail::Opaque(240, 230, 140);
    static constexpr engine::Color Lavender = color_extension_detail::Opaque(230, 230, 250);
    static constexpr engine::Color Lavenderblush = color_extension_detail::Opaque(255, 240, 245);
    static constexpr engine::Color LawnGreen = color_extension_detail::Opaque(124, 252, 0);
    static constexpr engine::Color LemonChiffon = color_extension_detail::Opaque(255, 250, 205);
    static constexpr engine::Color LightBlue = color_extension_detail::Opaque(173, 216, 230);
    static constexpr engine::Color LightCoral = color_extension_detail::Opaque(240, 128, 128);
    static constexpr engine::Color LightCyan = color_extension_detail::Opaque(224, 255, 255);
    static constexpr engine::Color LightGoldenodYellow =
        color_extension_detail::Opaque(250, 250, 210);
    static constexpr engine::Color LightGray = color_extension_detail::Opaque(211, 211, 211);
    static constexpr engine::Color LightGreen = color_extension_detail::Opaque(144, 238, 144);
    static constexpr engine::Color LightPink = color_extension_detail::Opaque(255, 182, 193);
    static constexpr engine::Color LightSalmon = color_extension_detail::Opaque(255, 160, 122);
    static constexpr engine::Color LightSeaGreen = color_extension_detail::Opaque(32, 178, 170);
    // Differs from SkyBlue only in blue, 250 against 235.
    static constexpr engine::Color LightSkyBlue = color_extension_detail::Opaque(135, 206, 250);
    static constexpr engine::Color LightSlateGray = color_extension_detail::Opaque(119, 136, 153);
    static constexpr engine::Color LightSteelBlue = color_extension_detail::Opaque(176, 196, 222);
    static constexpr engine::Color LightYellow = color_extension_detail::Opaque(255, 255, 224);
    // The full-strength green, (0, 1, 0) as floats and "00FF00FF" as text. LimeGreen is a
    // separate, darker colour with some red and blue in it.
    static constexpr engine::Color Lime = color_extension_detail::Opaque(0, 255, 0);
    static constexpr engine::Color LimeGreen = color_extension_detail::Opaque(50, 205, 50);
    static constexpr engine::Color Linen = color_extension_detail::Opaque(250, 240, 230);
    // Equal to Fuchsia in every channel; Purple is the same mix of red and blue with both at 128.
    static constexpr engine::Color Magenta = color_extension_detail::Opaque(255, 0, 255);
    static constexpr engine::Color Maroon = color_extension_detail::Opaque(128, 0, 0);
    static constexpr engine::Color MediumAquamarine = color_extension_detail::Opaque(102, 205, 170);
    static constexpr engine::Color MediumBlue = color_extension_detail::Opaque(0, 0, 205);
    static constexpr engine::Color MediumOrchid = color_extension_detail::Opaque(186, 85, 211);
    // PaleVioletred has these same three numbers with red and blue exchanged, (219, 112, 147), so
    // mixing up the channel order turns one into the other.
    static constexpr engine::Color MediumPurple = color_extension_detail::Opaque(147, 112, 219);
    static constexpr engine::Color MediumSeaGreen = color_extension_detail::Opaque(60, 179, 113);
    static constexpr engine::Color MediumSlateBlue = color_extension_detail::Opaque(123, 104, 238);
    static constexpr engine::Color MediumSpringGreen = color_extension_detail::Opaque(0, 250, 154);
    static constexpr engine::Color MediumTurquoise = color_extension_detail::Opaque(72, 209, 204);
    static constexpr engine::Color MediumVioletRed = color_extension_detail::Opaque(199, 21, 133);
    static constexpr engine::Color MidnightBlue = color_extension_detail::Opaque(25, 25, 112);
    static constexpr engine::Color Mintcream = color_extension_detail::Opaque(245, 255, 250);
    static constexpr engine::Color MistyRose = color_extension_detail::Opaque(255, 228, 225);
    static constexpr engine::Color Moccasin = color_extension_detail::Opaque(255, 228, 181);
    static constexpr engine::Color NavajoWhite = color_extension_detail::Opaque(255, 222, 173);
    static constexpr engine::Color Navy = color_extension_detail::Opaque(0, 0, 128);
    static constexpr engine::Color OldLace = color_extension_detail::Opaque(253, 245, 230);
    // Red and green at 128 with no blue, which makes it the half-strength counterpart of Yellow,
    // as Teal is of Aqua.
    static constexpr engine::Color Olive = color_extension_detail::Opaque(128, 128, 0);
    static constexpr engine::Color Olivedrab = color_extension_detail::Opaque(107, 142, 35);
    static constexpr engine::Color Orange = color_extension_detail::Opaque(255, 165, 0);
    static constexpr engine::Color Orangered = color_extension_detail::Opaque(255, 69, 0);
    static constexpr engine::Color Orchid = color_extension_detail::Opaque(218, 112, 214);
    static constexpr engine::Color PaleGoldenrod = color_extension_detail::Opaque(238, 232, 170);
    static constexpr engine::Color PaleGreen = color_extension_detail::Opaque(152, 251, 152);
    static constexpr engine::Color PaleTurquoise = color_extension_detail::Opaque(175, 238, 238);
    static constexpr engine::Color PaleVioletred = color_extension_detail::Opaque(219, 112, 147);
    static constexpr engine::Color PapayaWhip = color_extension_detail::Opaque(255, 239, 213);
    static constexpr engine::Color PeachPuff = color_extension_detail::Opaque(255, 218, 185);
    static constexpr engine::Color Peru = color_extension_detail::Opaque(205, 133, 63);
    static constexpr engine::Color Pink = color_extension_detail::Opaque(255, 192, 203);
    static constexpr engine::Color Plum = color_extension_detail::Opaque(221, 160, 221);
    static constexpr engine::Color PowderBlue = color_extension_detail::Opaque(176, 224, 230);
    static constexpr engine::Color Purple = color_extension_detail::Opaque(128, 0, 128);
    // Opaque(255, 0, 0) gives exactly (1, 0, 0, 1), because 255 / 255 has no rounding. This holds
    // for each constant whose channels are only 0 or 255.
    static constexpr engine::Color Red = color_extension_detail::Opaque(255, 0, 0);
    static constexpr engine::Color RosyBrown = color_extension_detail::Opaque(188, 143, 143);
    static constexpr engine::Color RoyalBlue = color_extension_detail::Opaque(65, 105, 225);
    static constexpr engine::Color SaddleBrown = color_extension_detail::Opaque(139, 69, 19);
    static constexpr engine::Color Salmon = color_extension_detail::Opaque(250, 128, 114);
    static constexpr engine::Color SandyBrown = color_extension_detail::Opaque(244, 164, 96);
    static constexpr engine::Color SeaGreen = color_extension_detail::Opaque(46, 139, 87);
    static constexpr engine::Color Seashell = color_extension_detail::Opaque(255, 245, 238);
    static constexpr engine::Color Sienna = color_extension_detail::Opaque(160, 82, 45);
    static constexpr engine::Color Silver = color_extension_detail::Opaque(192, 192, 192);
    static constexpr engine::Color SkyBlue = color_extension_detail::Opaque(135, 206, 235);
    static constexpr engine::Color SlateBlue = color_extension_detail::Opaque(106, 90, 205);
    // A little darker than LightSlateGray, which is (119, 136, 153); DarkSlateGray at (47, 79, 79)
    // is far darker and has equal green and blue.
    static constexpr engine::Color SlateGray = color_extension_detail::Opaque(112, 128, 144);
    static constexpr engine::Color Snow = color_extension_detail::Opaque(255, 250, 250);
    static constexpr engine::Color SpringGreen = color_extension_detail::Opaque(0, 255, 127);
    static constexpr engine::Color SteelBlue = color_extension_detail::Opaque(70, 130, 180);
    static constexpr engine::Color Tan = color_extension_detail::Opaque(210, 180, 140);
    static constexpr engine::Color Teal = color_extension_detail::Opaque(0, 128, 128);
    static constexpr engine::Color Thistle = color_extension_detail::Opaque(216, 191, 216);
    static constexpr engine::Color Tomato = color_extension_detail::Opaque(255, 99, 71);
    static constexpr engine::Color Turquoise = color_extension_detail::Opaque(64, 224, 208);
    static constexpr engine::Color Violet = color_extension_detail::Opaque(238, 130, 238);
    static constexpr engine::Color Wheat = color_extension_detail::Opaque(245, 222, 179);
    // All four stored channels are exactly 1, so the text form is "FFFFFFFF".
    static constexpr engine::Color White = color_extension_detail::Opaque(255, 255, 255);
    static constexpr engine::Color WhiteSmoke = color_extension_detail::Opaque(245, 245, 245);
    static constexpr engine::Color Yellow = color_extension_detail::Opaque(255, 255, 0);
    static constexpr engine::Color YellowGreen = color_extension_detail::Opaque(154, 205, 50);

    // Channels 0..255 (not clamped), opaque.
    static engine::Color RGBToColor(int red, int green, int blue);
    // Channels 0..255 (not clamped); alpha 0..1.
    static engine::Color RGBToColor(int red, int green, int blue, float alpha);
    // "#RRGGBB", "#RRGGBBAA" or the same digits without "#", either case; no alpha digits means
    // opaque. The short forms "RGB" and "RGBA" are read as in CSS; any other text gives
    // transparent black (0, 0, 0, 0).
    static engine::Color HexToColor(std::string_view hex);
    // Eight upper-case digits RRGGBBAA without "#"; channels are rounded and clamped to 0..255.
    static std::string ColorToHex(engine::Color color);
    // Works on a copy, so a named constant can be passed directly. Alpha is stored as given,
    // without clamping, and the other channels are not multiplied by it: WithAlpha(Red, 0.5f)
    // gives (1, 0, 0, 0.5), which ColorToHex writes as "FF000080", since 127.5 rounds up to 128.
    static engine::Color WithAlpha(engine::Color color, float alpha);
};
