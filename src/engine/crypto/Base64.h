// Standard Base64 (the alphabet with '+' and '/', padded with '='), through OpenSSL.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // Empty for text that is not padded standard Base64.
    static std::optional<std::vector<uint8_t>> Decode(const std::string& text);
};

} // namespace engine
