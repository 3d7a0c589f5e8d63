// The writer's text against the library's own dump: same bytes for every kind of value, for one
// writer reused from a longer text to a shorter one and back.
#include "engine/platform/JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

TEST(JsonWriterTest, TextIsTheLibrarysDumpByteForByteWhateverWasWrittenBefore) {
    Json nested = Json::object();
    nested["list"] = {1, -2, 3.5, nullptr, true, "x"};
    nested["empty list"] = Json::array();
    nested["empty object"] = Json::object();
    nested["inner"] = {{"z", 1}, {"a", {{"deeper", Json::array({Json::object()})}}}};
    // The order matters, since one writer goes through the whole list: long texts are followed by
    // short ones such as null and {}, and the record comes back at the end. Bytes left over from a
    // longer text would show up as a difference.
    const std::vector<std::pair<const char*, Json>> values = {
        {"a record", nested},
        {"a number", 42},
        {"big integers",
         {std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max()}},
        {"floats", {0.1, 1e300, -0.0, 0.75f, 3.0}},
        {"text needing escapes", "quote \" slash \\ tab \t newline \n bell \x07 end"},
        {"UTF-8", "Tiefe \xc3\x9c \xe2\x82\xac \xf0\x9f\x90\xa6"},
        {"invalid UTF-8", {{"name", "Broken \xff\xfe name"}, {"cut", "\xe2\x82"}}},
        {"null", nullptr},
        {"an empty object", Json::object()},
        {"a record again", nested},
    };
    engine::JsonWriter writer;
    // Indent 0 still breaks lines but doesn't indent them, and -1 puts everything on one line.
    for (int indent : {4, 2, 0, -1}) {
        for (const auto& [what, value] : values) {
            EXPECT_EQ(writer.Write(value, indent),
                      value.dump(indent, ' ', false, Json::error_handler_t::replace))
                << what << ", indent " << indent;
        }
    }
}

TEST(JsonWriterTest, SwappedOutTextLeavesTheWriterWritingIntoTheBufferItGotBack) {
    engine::JsonWriter writer;
    writer.Write(Json{{"a", 1}}, 4);
    std::string taken;
    taken.swap(writer.text());
    EXPECT_EQ(taken, Json({{"a", 1}}).dump(4));
    EXPECT_EQ(writer.Write(Json{{"b", {2, 3}}}, 4), Json({{"b", {2, 3}}}).dump(4));
    // Checked again after the second write, to show that the text taken out doesn't share its
    // buffer with the writer.
    EXPECT_EQ(taken, Json({{"a", 1}}).dump(4));
}
