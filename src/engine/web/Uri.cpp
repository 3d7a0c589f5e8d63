// Percent escapes with upper-case hexadecimal digits, as RFC 3986 recommends.
#include "engine/web/Uri.h"

namespace engine {

std::string Uri::EscapeDataString(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Without the unsigned copy, a byte such as 0xC3 would be negative where char is signed,
        // and the shift would index before Hex. As unsigned it yields "%C3"; '+' (0x2B) splits
        // into 2 and B, giving "%2B".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace engine
