// The save file round trip through SaveGameFile alone: a text read as a record is written, and
// that text must read back as the same record, with nothing repaired, and write the same bytes.
// Aborts otherwise. A tampered text is re-signed as the writer signs, then taken round too.
#include "game/save/SaveGameData.h"
#include "game/save/SaveGameFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One file for every input, as the game keeps one: later writes reuse the tree and the text.
SaveGameFile& File() {
    static SaveGameFile file;
    return file;
}

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "save round trip: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

void RoundTrip(SaveGameData& record) {
    const std::string written = File().Write(record);
    SaveGameData reread;
    std::vector<std::string> repaired;
    if (SaveGameFile::Read(written, reread, repaired) != SaveGameFile::Content::Record) {
        Fail("the written record does not read as a record", written, "");
    }
    if (!repaired.empty()) {
        Fail("reading the written record repairs", written, repaired.front());
    }
    if (reread.ToJson() != record.ToJson()) {
        Fail("the written record reads back as another", record.ToJson().dump(4),
             reread.ToJson().dump(4));
    }
    const std::string& again = File().Write(reread);
    if (again != written) {
        Fail("writing the record read back gives other bytes", written, again);
    }
}

// The text with the value after its last HashOfContents replaced by the digest of the text up to
// there, which is all the writer's digest covers; empty when the digest covers the whole text
// (no such name, or only at the start), since then no value can be set without changing it.
std::string Resigned(std::string_view text) {
    const std::string_view name = SaveGameFile::HashMemberName;
    const size_t at = text.rfind(name);
    if (at == std::string_view::npos || at == 0) {
        return {};
    }
    std::string out(text.substr(0, at + name.size()));
    out.append("\": \"").append(SaveGameFile::HashOfText(text)).append("\"\n}");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveGameData record;
    std::vector<std::string> repaired;
    switch (SaveGameFile::Read(text, record, repaired)) {
    case SaveGameFile::Content::NotARecord:
        return 0;
    case SaveGameFile::Content::Record:
        RoundTrip(record);
        return 0;
    case SaveGameFile::Content::Tampered:
        break;
    }
    // A fuzzer cannot forge a digest, so without this only the seeds would reach a record.
    const std::string resigned = Resigned(text);
    SaveGameData signedRecord;
    repaired.clear();
    if (!resigned.empty() &&
        SaveGameFile::Read(resigned, signedRecord, repaired) == SaveGameFile::Content::Record) {
        RoundTrip(signedRecord);
    }
    return 0;
}
