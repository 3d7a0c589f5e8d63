// The save file's bytes and the record they hold, both ways, with no file and no controller:
// the digest rule, the strict reading of the record and the text a save writes.
#pragma once

#include "engine/platform/JsonWriter.h"
#include "game/save/SaveGameData.h"

#include <string>
#include <string_view>
#include <vector>

class SaveGameFile {
public:
    enum class Content {
        Record,     // the digest matches a record with nothing after it
        Tampered,   // a record, but the digest does not match, or members after it or repeated
        NotARecord, // not a JSON object at all: the file is corrupt
    };

    // Reads text into record (a new record with what text holds; unusable values take their
    // defaults and their member names are appended to repaired). record is only meaningful
    // when the answer is not NotARecord. Never throws.
    static Content Read(std::string_view text, SaveGameData& record,
                        std::vector<std::string>& repaired);
    // Stores the digest of record in its HashOfContents and returns the file's text: the record
    // pretty-printed with four spaces. The text and the JSON tree behind it are kept from one
    // call to the next, so that writing again allocates nothing; the text stays valid until the
    // next call, and the caller may swap it out (text()).
    const std::string& Write(SaveGameData& record);
    std::string& text() { return _writer.text(); }

    // The integrity digest: SHA-256 of text up to and including the last "HashOfContents" (all
    // of text without one, or when it starts text), as 64 lowercase hexadecimal digits.
    static std::string HashOfText(std::string_view text);
    static void HashOfTextInto(std::string_view text, std::string& out);
    // Loads the digest's implementation now (its first use reads the crypto library's
    // configuration), so that no save pays for it.
    static void LoadDigest();

    static constexpr const char* HashMemberName = "HashOfContents";

private:
    nlohmann::ordered_json _tree;
    engine::JsonWriter _writer;
};
