// Splitting definitions into lines and words, and reading their numbers.
#include "engine/audio/SynthText.h"

#include "engine/scene/DataError.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

// Splits definition text into numbered lines of words, then checks and converts single words for
// the code that reads them. Lines runs first, and its results are handed to Number and
// RequireWords, which end in Fail on bad input. Nothing is kept between calls; each Line carries
// its own number, so a later error can still point into the text.
std::vector<SynthText::Line> SynthText::Lines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // A comment starts with a word that starts with '#' (C#4 is a note).
        for (size_t at = raw.find('#'); at != std::string::npos; at = raw.find('#', at + 1)) {
            // A '#' inside a word is passed over and the search goes on, so "C#4 # lead" keeps C#4
            // and loses the rest.
            if (at == 0 || std::isspace(static_cast<unsigned char>(raw[at - 1])) != 0) {
                raw.erase(at);
                break;
            }
        }
        Line line;
        line.number = number;
        std::istringstream words(raw);
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

double SynthText::Number(const Line& line, size_t index, double min, double max,
                         const std::string& file, const std::string& key) {
    if (index >= line.words.size()) {
        Fail(file, key, "line " + std::to_string(line.number) + ": a number is missing");
    }
    const std::string& word = line.words[index];
    double value = 0.0;
    // The whole word must be used up, so 1.5x fails. from_chars also reads inf and nan, which the
    // isfinite test turns away.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        Fail(file, key, "line " + std::to_string(line.number) + ": '" + word + "' is no number");
    }
    if (value < min || value > max) {
        std::ostringstream range;
        range << "line " << line.number << ": " << word << " is outside " << min << " to " << max;
        Fail(file, key, range.str());
    }
    return value;
}

void SynthText::RequireWords(const Line& line, size_t count, const std::string& file,
                             const std::string& key) {
    // The count includes the key, hence one less in the message.
    if (line.words.size() != count) {
        Fail(file, key,
             "line " + std::to_string(line.number) + ": expected " + std::to_string(count - 1) +
                 " value(s)");
    }
}

void SynthText::Fail(const std::string& file, const std::string& key, const std::string& what) {
    throw DataError(file, key, what);
}

} // namespace engine
