// White-space clean-up, cuts at a marker, truncation, reversal and the empty check.
#include "game/util/StringExtension.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

// Checks string helpers against tables of inputs and the exact text expected back, edge rows
// included. A row's text goes into SCOPED_TRACE, so a failure names the row that broke. There is
// no fixture and no shared state, so rows can be added or reordered freely. Collapsing does not
// trim: a run at either end still leaves one space, and a text of nothing but white space becomes
// a single space.
TEST(StringExtensionTest, WhiteSpaceRunsAreRemovedOrCollapsedToOneSpace) {
    struct Case {
        std::string text, removed, collapsed;
    };
    const Case cases[] = {
        {" a b\tc ", "abc", " a b c "},
        {"a \t b", "ab", "a b"},
        {"ca-app-pub-1\n234 /56", "ca-app-pub-1234/56", "ca-app-pub-1 234 /56"},
        {"\r\n\v\f", "", " "},
        {"plain", "plain", "plain"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringExtension::RemoveWhiteSpaces(c.text), c.removed);
        EXPECT_EQ(StringExtension::ConvertMultipleSpacesToSingleSpace(c.text), c.collapsed);
    }
}

// The two "after" cuts keep the marker and the two "before" cuts drop it: "a.b.c" gives "a." and
// "a.b." against "b.c" and "c". A marker found at position 0 counts as not found, so ".abc" comes
// back whole, and so does a text cut at an empty marker.
TEST(StringExtensionTest, CutsAtAMarkerKeepTheTextWhenItIsMissingOrStartsIt) {
    struct Case {
        std::string text, input;
        std::string afterFirst, beforeFirst, afterLast, beforeLast;
    };
    const Case cases[] = {
        {"a.b.c", ".", "a.", "b.c", "a.b.", "c"},
        {".abc", ".", ".abc", ".abc", ".abc", ".abc"},
        {".a.b", ".", ".a.b", ".a.b", ".a.", "b"},
        {"a.b.", ".", "a.", "b.", "a.b.", ""},
        {"x--y--z", "--", "x--", "y--z", "x--y--", "z"},
        {"abc", ".", "abc", "abc", "abc", "abc"},
        {"abc", "", "abc", "abc", "abc", "abc"},
        {"", ".", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' at '" + c.input + "'");
        EXPECT_EQ(StringExtension::RemoveEverythingAfterFirst(c.text, c.input), c.afterFirst);
        EXPECT_EQ(StringExtension::RemoveEverythingBeforeFirst(c.text, c.input), c.beforeFirst);
        EXPECT_EQ(StringExtension::RemoveEverythingAfterLast(c.text, c.input), c.afterLast);
        EXPECT_EQ(StringExtension::RemoveEverythingBeforeLast(c.text, c.input), c.beforeLast);
    }
}

// The index is the last position kept, so 2 on "abcdef" gives "abc". A negative index keeps
// nothing, and INT_MAX covers the case where index + 1 would overflow an int.
TEST(StringExtensionTest, TruncateAfterIndexKeepsIndexPlusOneCharacters) {
    struct Case {
        std::string text;
        int index;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 2, "abc"}, {"abcd", 2, "abc"},      {"abc", 2, "abc"},
        {"ab", 2, "ab"},      {"abc", 0, "a"},         {"abc", -1, ""},
        {"abc", -7, ""},      {"abc", INT_MAX, "abc"}, {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.index));
        EXPECT_EQ(StringExtension::TruncateAfterIndex(c.text, c.index), c.expected);
    }
}

TEST(StringExtensionTest, ReverseKeepsMultiByteCharactersWhole) {
    EXPECT_EQ(StringExtension::Reverse("abc"), "cba");
    EXPECT_EQ(StringExtension::Reverse(""), "");
    EXPECT_EQ(StringExtension::Reverse("h\xC3\xA9llo"), "oll\xC3\xA9h");
    // The literal is split because a hex escape takes as many hex digits as follow, and the "a"
    // would be read as part of \x80.
    EXPECT_EQ(StringExtension::Reverse("a\xF0\x9F\x98\x80z"), "z\xF0\x9F\x98\x80"
                                                              "a");
    // Bytes that are not well-formed UTF-8 are reversed one by one.
    EXPECT_EQ(StringExtension::Reverse("a\x80\x81"), "\x81\x80"
                                                     "a");
}

TEST(StringExtensionTest, IsNullOrEmptyOnlyForMissingOrEmptyText) {
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::string()));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(" "));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(std::string("x")));
}
