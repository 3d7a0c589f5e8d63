// String helpers over std::string (bytes, UTF-8 where it matters) and std::regex.
#include "game/util/StringExtension.h"

#include <regex>

namespace {

// The expression is compiled once, on the first call, and then shared by both white space helpers;
// building a std::regex on every call would be costly.
const std::regex& WhiteSpace() {
    static const std::regex whiteSpace("\\s+");
    return whiteSpace;
}

// Length of the UTF-8 sequence led by this byte; stray continuation bytes count as one.
size_t SequenceLength(unsigned char lead) {
    // The tests must run from the highest lead value down: 0xF0 also passes the two lower limits
    // and would otherwise count as a shorter sequence.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// Continuation bytes have the top bits 10, so they lie in 0x80..0xBF.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::string StringExtension::RemoveWhiteSpaces(const std::string& str) {
    return std::regex_replace(str, WhiteSpace(), "");
}

std::string StringExtension::ConvertMultipleSpacesToSingleSpace(const std::string& str) {
    // Tabs and line breaks become a space too, and runs at either end shrink to one space instead
    // of being trimmed.
    return std::regex_replace(str, WhiteSpace(), " ");
}

// With "a=b=c" and "=", the four cuts give "a=" here, then "b=c", "a=b=" and "c".
std::string StringExtension::RemoveEverythingAfterFirst(const std::string& str,
                                                        const std::string& input) {
    size_t at = input.empty() ? std::string::npos : str.find(input);
    if (at == std::string::npos || at == 0) {
        return str;
    }
    return str.substr(0, at + input.size());
}

std::string StringExtension::RemoveEverythingBeforeFirst(const std::string& str,
                                                         const std::string& input) {
    size_t at = input.empty() ? std::string::npos : str.find(input);
    if (at == std::string::npos || at == 0) {
        return str;
    }
    return str.substr(at + input.size());
}

std::string StringExtension::RemoveEverythingAfterLast(const std::string& str,
                                                       const std::string& input) {
    size_t at = input.empty() ? std::string::npos : str.rfind(input);
    if (at == std::string::npos || at == 0) {
        return str;
    }
    return str.substr(0, at + input.size());
}

std::string StringExtension::RemoveEverythingBeforeLast(const std::string& str,
                                                        const std::string& input) {
    // The check for empty input matters here: rfind of an empty string returns str.size(), so the
    // cut would return an empty string instead of str.
    size_t at = input.empty() ? std::string::npos : str.rfind(input);
    if (at == std::string::npos || at == 0) {
        return str;
    }
    return str.substr(at + input.size());
}

std::string StringExtension::TruncateAfterIndex(const std::string& str, int index) {
    // Widened before adding 1, because the largest int would overflow.
    long long keep = static_cast<long long>(index) + 1;
    if (keep <= 0) {
        return {};
    }
    if (static_cast<unsigned long long>(keep) < str.size()) {
        return str.substr(0, static_cast<size_t>(keep));
    }
    return str;
}

std::string StringExtension::Reverse(const std::string& str) {
    std::string reversed;
    reversed.reserve(str.size());
    size_t end = str.size();
    while (end > 0) {
        // Step back to the lead byte of the last character, then copy it whole.
        size_t start = end - 1;
        // Stops at a non-continuation byte, the start of the text or four bytes, the longest UTF-8
        // sequence.
        while (start > 0 && IsContinuation(static_cast<unsigned char>(str[start])) &&
               end - start < 4) {
            --start;
        }
        size_t length = end - start;
        // For the bytes 61 C3 A9, the step back ends at C3, whose expected length 2 matches, so C3
        // A9 is copied together before 61.
        if (SequenceLength(static_cast<unsigned char>(str[start])) != length) {
            // Not a well-formed sequence: keep the bytes one by one.
            start = end - 1;
            length = 1;
        }
        reversed.append(str, start, length);
        end = start;
    }
    return reversed;
}

bool StringExtension::IsNullOrEmpty(const std::string& str) {
    return str.empty();
}

bool StringExtension::IsNullOrEmpty(const char* str) {
    // The null test comes first so that the pointer is not read when it is null.
    return str == nullptr || *str == '\0';
}
