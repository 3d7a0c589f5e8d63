// Base64 over OpenSSL's block coder, which pads its output and reports padding as zero bytes.
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

namespace engine {

// Converts between bytes and Base64 text, sizing each buffer for whole groups beforehand and
// trimming it to the real length afterwards.
std::string Base64::Encode(std::span<const uint8_t> bytes) {
    // Five bytes make two groups, so 8 characters; the terminating zero that OpenSSL writes after
    // them falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(const std::string& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int written =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // OpenSSL counts three bytes a group even with padding: "TQ==" reports 3, and its two '='
    // bring that down to 1.
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && padding < 2; --i) {
        ++padding;
    }
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}

} // namespace engine
