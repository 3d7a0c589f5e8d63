// Parsing of data files: every parser failure, a number too large for a double included, is a
// DataError naming the file and the key the parser had reached.
#include "engine/scene/DataFile.h"
#include "engine/scene/DataError.h"

#include <gtest/gtest.h>

#include <string>

TEST(DataFileTest, ParserFailuresAreDataErrorsNamingTheFileAndTheKeyReached) {
    struct Case {
        const char* what;
        std::string text;
        std::string key;
    };
    // Keys join member names with dots and give list positions from zero in brackets, so
    // "list[1].deep[2]" is the third number of deep in the second entry of list. Where no key had
    // been reached, "(file)" takes its place.
    const Case cases[] = {
        {"number too large for a double", R"({"Price": 1e999})", "Price"},
        {"negative one too", R"({"a": {"b": -1e400}})", "a.b"},
        {"inside a list", R"({"list": [1, {"deep": [0, 2, 1e999]}]})", "list[1].deep[2]"},
        {"bad literal", R"({"objects": [{"name": "A"}, {"active": tru}]})", "objects[1].active"},
        {"cut short", R"({"AttributeDictionary": )", "AttributeDictionary"},
        {"broken UTF-8", "{\"name\": \"\xff\"}", "name"},
        {"nothing at all", "", "(file)"},
        {"two documents", "{} {}", "(file)"},
        {"nested beyond reason", std::string(200, '[') + std::string(200, ']'),
         [] {
             std::string key;
             // The 200 opening brackets go past the depth limit, and the key must stop there: one
             // "[0]" for each level allowed, not one for each bracket.
             for (int i = 0; i < engine::DataFile::MaxDepth; ++i) {
                 key += "[0]";
             }
             return key;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            engine::DataFile::Parse(c.text, "data/tables/guns.json");
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "parsed";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file(), "data/tables/guns.json");
            EXPECT_EQ(e.key(), c.key);
            EXPECT_NE(std::string(e.what()).find("invalid JSON: "), std::string::npos) << e.what();
        }
    }
}

TEST(DataFileTest, SoundTextParsesAndAMissingFileIsADataError) {
    EXPECT_EQ(engine::DataFile::Parse(R"({"a": [1, 2.5, "x"]})", "f.json")["a"][1], 2.5);
    try {
        engine::DataFile::Read("/nonexistent/settings.json");
        ADD_FAILURE() << "read";
    } catch (const engine::DataError& e) {
        // The whole message is compared, which fixes its form: file, key and reason, separated by
        // colons, with "(file)" as the key because no content was read.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/settings.json: (file): cannot be read");
    }
}
