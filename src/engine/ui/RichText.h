// Rich-text markup of UI labels: splits a string into runs of one style. Tags: colour
// "<#RRGGBBAA>" (or 6 digits, or "<color=#…>") … "</color>", size "<size=70%>" (of the label's
// size) or "<size=4.5>" (canvas units) … "</size>", bold "<b>" … "</b>"; they nest.
#pragma once

#include "engine/math/Color.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// Visible bytes [begin, begin + length) of the source string, drawn in one style. Line breaks
// ("\n") stay inside runs.
struct RichTextRun {
    size_t begin = 0;
    size_t length = 0;
    Color color = Color::white(); // the colour tag's; white outside colour tags
    float size = 0.0f;            // canvas units
    bool bold = false;
    // Inside a colour tag: drawn in color instead of the label's colour, the label's alpha
    // still applying.
    bool colorTagged = false;
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    // Runs of text in source order (out is cleared first). Tags that parse are removed; an
    // unknown or malformed tag is kept as text. Closing a tag that is not open does nothing.
    static void Parse(std::string_view text, float fontSize, bool bold,
                      std::vector<RichTextRun>& out);
};

} // namespace engine
