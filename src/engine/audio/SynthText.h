// The line reader of the sound definitions in data/audio/: one statement a line, words separated
// by white space; a word starting with '#' begins a comment to the end of the line. Bad values are
// DataErrors naming the file and the key.
#pragma once

#include <string>
#include <vector>

namespace engine {

class SynthText {
public:
    struct Line {
        int number = 0; // from 1
        std::vector<std::string> words;
    };

    // The lines that hold words, comments and blank lines left out.
    static std::vector<Line> Lines(const std::string& text);
    // words[index] as a number within [min, max]; key names it in the message.
    static double Number(const Line& line, size_t index, double min, double max,
                         const std::string& file, const std::string& key);
    // Throws unless the line has exactly count words.
    static void RequireWords(const Line& line, size_t count, const std::string& file,
                             const std::string& key);
    [[noreturn]] static void Fail(const std::string& file, const std::string& key,
                                  const std::string& what);
};

} // namespace engine
