// Escaping text for a URL: every byte but the unreserved ones (letters, digits, - . _ ~)
// becomes %XX, so Base64's '+', '/' and '=' survive a query.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Uri {
public:
    static std::string EscapeDataString(std::string_view text);
};

} // namespace engine
