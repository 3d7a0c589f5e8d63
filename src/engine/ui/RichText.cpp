// Tag scanner of the rich-text markup: one pass, a stack per kind of tag.
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {

namespace {

// Longer "tags" are text: no tag of the markup needs more.
constexpr size_t MaxTagLength = 32;

// Push kinds open a style and pop kinds return to the one before; None marks text that is not a
// tag.
enum class TagKind { None, PushColor, PopColor, PushSize, PopSize, PushBold, PopBold };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    float size = 0.0f;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// "70%" is a share of the label's size; "4.5" is canvas units. Digits with at most one point.
bool ParseSize(std::string_view value, float labelSize, float& out) {
    bool percent = !value.empty() && value.back() == '%';
    if (percent) {
        value.remove_suffix(1);
    }
    float number = 0.0f;
    float scale = 0.0f; // place value of the next digit after the point; 0 before it
    bool digits = false;
    for (char c : value) {
        // A second point finds scale already set and ends in the rejecting branch. "4.25" adds up
        // as 4, then 2 * 0.1, then 5 * 0.01.
        if (c == '.' && scale == 0.0f) {
            scale = 0.1f;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0.0f) {
                number = number * 10.0f + static_cast<float>(c - '0');
            } else {
                number += static_cast<float>(c - '0') * scale;
                scale *= 0.1f;
            }
        } else {
            return false;
        }
    }
    // Rejects values with no digit at all, such as "", "." and "%".
    if (!digits) {
        return false;
    }
    // Percentages refer to the label's size, not the enclosing tag's, so nested ones do not
    // compound: 70% of 20 is 14.
    out = percent ? labelSize * number / 100.0f : number;
    return true;
}

// A malformed color or size leaves the kind at None, which makes Parse show the tag as ordinary
// text.
Tag Recognise(std::string_view body, float labelSize) {
    Tag tag;
    if (!body.empty() && body.front() == '#') {
        if (Color::FromHex(body.substr(1), tag.color)) {
            tag.kind = TagKind::PushColor;
        }
    } else if (body.size() > 7 && EqualsIgnoreCase(body.substr(0, 7), "color=#")) {
        if (Color::FromHex(body.substr(7), tag.color)) {
            tag.kind = TagKind::PushColor;
        }
    } else if (body.size() > 5 && EqualsIgnoreCase(body.substr(0, 5), "size=")) {
        if (ParseSize(body.substr(5), labelSize, tag.size)) {
            tag.kind = TagKind::PushSize;
        }
    } else if (EqualsIgnoreCase(body, "/color")) {
        tag.kind = TagKind::PopColor;
    } else if (EqualsIgnoreCase(body, "/size")) {
        tag.kind = TagKind::PopSize;
    } else if (EqualsIgnoreCase(body, "b")) {
        tag.kind = TagKind::PushBold;
    } else if (EqualsIgnoreCase(body, "/b")) {
        tag.kind = TagKind::PopBold;
    }
    return tag;
}

} // namespace

// Splits the text into runs of one style, with offsets into the original text and the tags left
// out. "Hi <b>you</b>" gives a run at 0 of length 3 and a bold run at 6 of length 3.
void RichText::Parse(std::string_view text, float fontSize, bool bold,
                     std::vector<RichTextRun>& out) {
    out.clear();
    // Parsing happens only when a label changes, so these may allocate.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0;
    size_t runStart = 0;
    // Emits the text since the last tag in the current style; adjacent tags leave nothing between
    // them and produce no run.
    auto flush = [&](size_t end) {
        if (end > runStart) {
            out.push_back(
                {runStart, end - runStart, colors.empty() ? Color::white() : colors.back(),
                 sizes.empty() ? fontSize : sizes.back(), bold || boldDepth > 0, !colors.empty()});
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // Stopping at either bracket lets a stray '<' stay text: in "a < b <b>" the first one
        // meets another '<', and the scan goes on to find the real tag.
        size_t close = text.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || text[close] != '>' || close - i - 1 > MaxTagLength) {
            ++i;
            continue;
        }
        Tag tag = Recognise(text.substr(i + 1, close - i - 1), fontSize);
        if (tag.kind == TagKind::None) {
            ++i;
            continue;
        }
        // Must come before the stacks change, since the text ahead of the tag belongs to the old
        // style.
        flush(i);
        switch (tag.kind) {
        case TagKind::PushColor:
            colors.push_back(tag.color);
            break;
        case TagKind::PopColor:
            // A closing tag with nothing open is dropped from the output without any effect on
            // style.
            if (!colors.empty()) {
                colors.pop_back();
            }
            break;
        case TagKind::PushSize:
            sizes.push_back(tag.size);
            break;
        case TagKind::PopSize:
            if (!sizes.empty()) {
                sizes.pop_back();
            }
            break;
        case TagKind::PushBold:
            // A depth instead of a flag, so in nested bold the inner closing tag does not end the
            // outer one.
            ++boldDepth;
            break;
        case TagKind::PopBold:
            if (boldDepth > 0) {
                --boldDepth;
            }
            break;
        case TagKind::None:
            break;
        }
        i = close + 1;
        runStart = i;
    }
    // Emits the tail after the last tag; tags left open apply to the end of the text.
    flush(text.size());
}

} // namespace engine
