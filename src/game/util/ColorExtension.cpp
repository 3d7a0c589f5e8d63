// Colour conversions: 0..255 channels, hexadecimal text to colour and back.
#include "game/util/ColorExtension.h"

#include <array>
#include <cmath>

namespace {

// One 0..1 channel as a byte; NaN reads as 0.
int ToByte(float channel) {
    float scaled = channel * 255.0f;
    // The negated test also catches NaN, for which this comparison is false, so NaN leaves here
    // and does not reach lround.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    // Clamping before the rounding keeps infinity and very large channels out of lround, whose
    // result has to fit its type.
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<int>(std::lround(scaled));
}

} // namespace

engine::Color ColorExtension::RGBToColor(int red, int green, int blue) {
    return RGBToColor(red, green, blue, 1.0f);
}

engine::Color ColorExtension::RGBToColor(int red, int green, int blue, float alpha) {
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, alpha};
}

engine::Color ColorExtension::HexToColor(std::string_view hex) {
    static constexpr engine::Color Invalid{0.0f, 0.0f, 0.0f, 0.0f};
    if (engine::Color full; engine::Color::FromHex(hex, full)) {
        return full;
    }
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    }
    // The short forms of CSS: one digit a channel, standing for itself repeated ("F" is "FF").
    if (hex.size() != 3 && hex.size() != 4) {
        return Invalid;
    }
    // Alpha starts at 255, so the three-digit form stays opaque; a fourth digit overwrites it.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); ++i) {
        int digit = engine::Color::HexDigit(hex[i]);
        if (digit < 0) {
            return Invalid;
        }
        // Repeating a hex digit means digit * 16 + digit: "A" is 10 and gives 170, which is AA,
        // and "F" gives 255.
        bytes[i] = digit * 17;
    }
    return {static_cast<float>(bytes[0]) / 255.0f, static_cast<float>(bytes[1]) / 255.0f,
            static_cast<float>(bytes[2]) / 255.0f, static_cast<float>(bytes[3]) / 255.0f};
}

std::string ColorExtension::ColorToHex(engine::Color color) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(8);
    for (float channel : {color.r, color.g, color.b, color.a}) {
        int byte = ToByte(channel);
        // The high digit comes first: 165 gives 10 and 5, so "A5". The 0..255 range of ToByte
        // keeps both indexes within the sixteen digits.
        hex += Digits[byte / 16];
        hex += Digits[byte % 16];
    }
    return hex;
}

engine::Color ColorExtension::WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}
