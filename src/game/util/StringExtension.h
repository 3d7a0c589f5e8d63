// Text clean-up helpers: white space removal, cutting at a marker, truncating and reversing.
// Each returns a new string and leaves its argument alone.
#pragma once

#include <string>

class StringExtension {
public:
    StringExtension() = delete;

    // Every run of white space removed.
    static std::string RemoveWhiteSpaces(const std::string& str);
    // Every run of white space turned into one space.
    static std::string ConvertMultipleSpacesToSingleSpace(const std::string& str);

    // The four cuts below return str unchanged when input is empty, does not occur, or its
    // first (or last) occurrence starts at position 0.
    // Up to and including the first occurrence of input.
    static std::string RemoveEverythingAfterFirst(const std::string& str, const std::string& input);
    // What follows the first occurrence of input.
    static std::string RemoveEverythingBeforeFirst(const std::string& str,
                                                   const std::string& input);
    // Up to and including the last occurrence of input.
    static std::string RemoveEverythingAfterLast(const std::string& str, const std::string& input);
    // What follows the last occurrence of input.
    static std::string RemoveEverythingBeforeLast(const std::string& str, const std::string& input);

    // The first index + 1 bytes when that is shorter than str, else str whole; empty for a
    // negative index + 1.
    static std::string TruncateAfterIndex(const std::string& str, int index);
    // Characters in reverse order; a UTF-8 multi-byte character stays intact.
    static std::string Reverse(const std::string& str);
    // True for an empty string; the pointer form also for nullptr (a missing string).
    static bool IsNullOrEmpty(const std::string& str);
    static bool IsNullOrEmpty(const char* str);
};
