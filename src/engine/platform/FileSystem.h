// Whole-file reads and writes that survive a crash: a replaced file is either the old or the
// new one, never torn; appends go out in one write loop; a read tells missing from unreadable.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class FileSystem {
public:
    enum class ReadResult { Read, Missing, Failed };

    // Reads the whole of path into text. Missing only when there is no such file; any other
    // failure (no permission, an input/output error, a folder) is Failed with the reason in
    // error, and text is then unspecified.
    static ReadResult ReadWhole(const std::string& path, std::string& text, std::string& error);
    // Writes path + ".tmp" in the same folder, fsyncs it, renames it over path and fsyncs the
    // folder. On failure returns false with the reason in error; the old file stays untouched.
    static bool ReplaceAtomically(const std::string& path, std::string_view text,
                                  std::string& error);
    // Appends text to path (created if missing); false with the reason in error.
    static bool Append(const std::string& path, std::string_view text, std::string& error);

    static constexpr const char* TemporarySuffix = ".tmp";
};

} // namespace engine
