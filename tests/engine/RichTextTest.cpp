// The rich-text parser: which bytes are drawn and in which colour, size and weight.
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::RichText;
using engine::RichTextRun;

// One line per run: the drawn bytes, colour as RRGGBBAA, size, and "b" when bold.
std::vector<std::string> Describe(const std::string& text, float size = 40.0f, bool bold = false) {
    // Parse takes the label's own size and weight as the base style and fills runs, so a text that
    // draws nothing gives an empty list.
    std::vector<RichTextRun> runs;
    RichText::Parse(text, size, bold, runs);
    std::vector<std::string> out;
    for (const RichTextRun& run : runs) {
        // Channels are floats, so rounding brings back the exact byte: 80 hex is 128, stored as
        // about 0.50196, and cutting off the fraction instead could print 7F.
        auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
        // %g drops trailing zeros, which is why the expected strings say 40 and 4.5 rather than
        // 40.000000.
        char style[64];
        std::snprintf(style, sizeof style, " #%02X%02X%02X%02X %g%s", byte(run.color.r),
                      byte(run.color.g), byte(run.color.b), byte(run.color.a), run.size,
                      run.bold ? " b" : "");
        // A run holds an offset and a length into the original text, not a copy, so tag bytes that
        // were consumed show up here as gaps between runs.
        out.push_back("'" + text.substr(run.begin, run.length) + "'" + style);
    }
    return out;
}

struct Case {
    const char* name;
    // A std::string because the overlong case joins its text together at run time.
    std::string text;
    std::vector<std::string> runs;
};

// Describe's defaults apply to each case: untagged text is white, size 40 and not bold, so
// size=70% gives 28.
TEST(RichTextTest, TagsSplitTheTextIntoStyledRuns) {
    // In the nesting case each closing tag brings back the enclosing value of its own kind: after
    // c, the colour returns to red while the size stays 20, then 40 comes back, then white. A
    // percentage is taken of the label's size, so 50% inside 50% is still 20, not 10. A rejected
    // tag stays in the surrounding run and does not split it.
    const std::vector<Case> cases = {
        {"plain", "Score: 1,250", {"'Score: 1,250' #FFFFFFFF 40"}},
        {"empty", "", {}},
        {"colour",
         "Would you like to <#820000FF>exit the game</color>?",
         {"'Would you like to ' #FFFFFFFF 40", "'exit the game' #820000FF 40", "'?' #FFFFFFFF 40"}},
        {"colour without alpha, lower case", "<#ff8000>x", {"'x' #FF8000FF 40"}},
        {"colour with its name", "<color=#00FF0080>x</color>", {"'x' #00FF0080 40"}},
        {"size in percent",
         "<size=70%>Depth Reached:</size>\n12m",
         {"'Depth Reached:' #FFFFFFFF 28", "'\n12m' #FFFFFFFF 40"}},
        {"size in units", "<size=4.5>OS: Linux", {"'OS: Linux' #FFFFFFFF 4.5"}},
        {"bold", "<b>FPS</b> 60", {"'FPS' #FFFFFFFF 40 b", "' 60' #FFFFFFFF 40"}},
        {"tag names ignore case",
         "<B>x</B><SIZE=50%>y",
         {"'x' #FFFFFFFF 40 b", "'y' #FFFFFFFF 20"}},
        {"nesting",
         "<#FF0000FF>a<size=50%>b<#00FF00FF><b>c</b></color>d</size>e</color>f",
         {"'a' #FF0000FF 40", "'b' #FF0000FF 20", "'c' #00FF00FF 20 b", "'d' #FF0000FF 20",
          "'e' #FF0000FF 40", "'f' #FFFFFFFF 40"}},
        {"nested sizes are shares of the label's size",
         "<size=50%><size=50%>x",
         {"'x' #FFFFFFFF 20"}},
        {"unknown tags stay text", "<i>x</i> <br>", {"'<i>x</i> <br>' #FFFFFFFF 40"}},
        {"closing what is not open does nothing", "</color></size></b>x", {"'x' #FFFFFFFF 40"}},
        {"short hex", "<#12345>x", {"'<#12345>x' #FFFFFFFF 40"}},
        {"bad hex digit", "<#GG0000FF>x", {"'<#GG0000FF>x' #FFFFFFFF 40"}},
        {"size without a number", "<size=>x<size=%>", {"'<size=>x<size=%>' #FFFFFFFF 40"}},
        {"size with junk",
         "<size=7o%><size=-5><size=1.2.3>",
         {"'<size=7o%><size=-5><size=1.2.3>' #FFFFFFFF 40"}},
        {"unclosed bracket", "a <b c", {"'a <b c' #FFFFFFFF 40"}},
        {"lone brackets", "1 < 2 > 0 <", {"'1 < 2 > 0 <' #FFFFFFFF 40"}},
        {"a bracket before a tag", "<<b>x", {"'<' #FFFFFFFF 40", "'x' #FFFFFFFF 40 b"}},
        {"overlong tag",
         "<#" + std::string(40, 'F') + ">",
         {"'<#" + std::string(40, 'F') + ">' #FFFFFFFF 40"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(c.text), c.runs) << c.name;
    }
}

// The first closing tag has nothing to close, and the second one ends only the tag's own bold, so
// the label's weight remains. The tags still split the text into three runs although the style is
// the same in all of them.
TEST(RichTextTest, BoldLabelStaysBoldPastAClosingTag) {
    EXPECT_EQ(Describe("a</b><b>b</b>c", 10.0f, true),
              (std::vector<std::string>{"'a' #FFFFFFFF 10 b", "'b' #FFFFFFFF 10 b",
                                        "'c' #FFFFFFFF 10 b"}));
}

} // namespace
