// The save file's bytes without any file: what reading makes of them, and the round trip a save
// of a loaded record must survive (read, write, read again: the same record, the same bytes).
#include "game/save/SaveGameFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// text with its last HashOfContents value replaced by its digest.
std::string Signed(std::string text) {
    const std::string value = "\"HashOfContents\": \"";
    const size_t at = text.rfind(value) + value.size();
    text.replace(at, text.find('"', at) - at, SaveGameFile::HashOfText(text));
    return text;
}

std::string SignedRecord(const Json& members) {
    Json json = SaveGameData().ToJson();
    json.erase("HashOfContents");
    for (const auto& [key, value] : members.items()) {
        json[key] = value;
    }
    json["HashOfContents"] = "";
    return Signed(json.dump(4));
}

} // namespace

TEST(SaveGameFileTest, ReadTellsRecordsTamperedRecordsAndTextsThatAreNoRecords) {
    const std::string honest = SignedRecord({{"Coin", 10}});
    std::string appended = honest;
    appended.insert(appended.rfind('}'), ",\"Coin\": 99999");
    std::string repeated = honest;
    repeated.insert(repeated.find("    \"Coin\""), "    \"Coin\": 99999,\n");
    struct Case {
        const char* what;
        std::string text;
        SaveGameFile::Content expected;
    };
    const std::vector<Case> cases = {
        {"an honest record", honest, SaveGameFile::Content::Record},
        {"a member after the digest", appended, SaveGameFile::Content::Tampered},
        {"a repeated member", Signed(repeated), SaveGameFile::Content::Tampered},
        {"no digest", SaveGameData().ToJson().dump(4), SaveGameFile::Content::Tampered},
        {"an object of nothing", "{}", SaveGameFile::Content::Tampered},
        {"nothing", "", SaveGameFile::Content::NotARecord},
        {"an array", "[1, 2]", SaveGameFile::Content::NotARecord},
        {"a cut record", honest.substr(0, honest.size() / 2), SaveGameFile::Content::NotARecord},
        {"text after the record", honest + "x", SaveGameFile::Content::NotARecord},
        {"invalid UTF-8", "{\"LevelName\": \"\xff\"}", SaveGameFile::Content::NotARecord},
    };
    for (const Case& c : cases) {
        SaveGameData record;
        std::vector<std::string> repaired;
        EXPECT_EQ(SaveGameFile::Read(c.text, record, repaired), c.expected) << c.what;
    }
}

// The contract a fuzz target checks on any bytes: a record that reads back as a record writes
// text that reads back as the same record, untampered, with nothing left to repair.
TEST(SaveGameFileTest, ReadRecordWrittenAgainReadsBackTheSameAndWritesTheSameBytes) {
    const std::vector<std::string> inputs = {
        SignedRecord({}),
        SignedRecord({{"Coin", -4}, {"CurrentLevel", 0}, {"SoundEffectsVolume", 7}}),
        SignedRecord({{"LevelName", "Deep \"Well\" \xc3\x9c"}, {"AlphaModifier", 0.1}}),
        SignedRecord({{"AlphaModifier", nullptr}, {"GameOverScoreList", {3, "x", 1}}}),
        SignedRecord({{"LevelAttributes", {1, 2}}, {"LevelTypeAsInt", 2}, {"Extra", {1}}}),
        SignedRecord({{"AdsTemporarilyDisabledTimeLeft", "never"}, {"Coin", 1e3}}),
    };
    SaveGameFile file;
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        SaveGameData record;
        std::vector<std::string> repaired;
        ASSERT_EQ(SaveGameFile::Read(input, record, repaired), SaveGameFile::Content::Record);

        const std::string written = file.Write(record);
        SaveGameData again;
        std::vector<std::string> repairedAgain;
        ASSERT_EQ(SaveGameFile::Read(written, again, repairedAgain), SaveGameFile::Content::Record);
        EXPECT_TRUE(repairedAgain.empty());
        EXPECT_EQ(again.ToJson(), record.ToJson());
        EXPECT_EQ(file.Write(again), written);
    }
}

// Published SHA-256 vectors, and the part of the text the digest covers; the same answers again,
// since the digest's context is reused from one call to the next.
TEST(SaveGameFileTest, DigestIsSha256OfTheTextUpToTheLastHashOfContents) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {R"({"Coin": 1, "HashOfContents": "x"})",
         "2db0e656269f39a2770d283a4be5997e6b4cf97066162b5c088ca7a63475a2af"},
        {"HashOfContents and more",
         "d49304789dea0d0c74bfb1b0c16bde517c3ab145fa2745645739955b0ec61a14"},
    };
    SaveGameFile::LoadDigest();
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            EXPECT_EQ(SaveGameFile::HashOfText(c.text), c.digest) << c.text;
        }
    }
}
