// Reading and writing the save file's text. Reading parses with a callback that sees every
// member name of the record, because a plain parse hides what the digest rule must refuse: a
// member after HashOfContents (not covered by the digest) and a repeated member (the last wins).
#include "game/save/SaveGameFile.h"

#include <openssl/evp.h>

#include <algorithm>
#include <exception>

namespace {

using Json = nlohmann::ordered_json;

// The record's own member names as the parser meets them.
struct MemberOrder {
    std::vector<std::string> seen;
    bool afterDigest = false; // a member follows HashOfContents
    bool repeated = false;

    void Meet(const std::string& name) {
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            repeated = true;
        }
        if (!seen.empty() && seen.back() == SaveGameFile::HashMemberName) {
            afterDigest = true;
        }
        seen.push_back(name);
    }
};

// The SHA-256 implementation, fetched once: an implicit fetch on every digest costs a look-up,
// and the very first one loads the crypto library's configuration (about a millisecond).
const EVP_MD* Sha256() {
    static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

// One context per thread, reused, so that a digest allocates nothing once the first is done.
EVP_MD_CTX* DigestContext() {
    struct Owned {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        ~Owned() { EVP_MD_CTX_free(ctx); }
    };
    thread_local Owned owned;
    return owned.ctx;
}

} // namespace

void SaveGameFile::LoadDigest() {
    Sha256();
    DigestContext();
}

void SaveGameFile::HashOfTextInto(std::string_view text, std::string& out) {
    const std::string_view name = HashMemberName;
    const size_t at = text.rfind(name);
    const std::string_view covered =
        at == std::string_view::npos || at == 0 ? text : text.substr(0, at + name.size());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* ctx = DigestContext();
    if (Sha256() == nullptr || ctx == nullptr || EVP_DigestInit_ex2(ctx, Sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx, covered.data(), covered.size()) != 1 ||
        EVP_DigestFinal_ex(ctx, digest, &length) != 1) {
        // The library could not digest: no 64-digit digest to compare with.
        out.clear();
        return;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    out.resize(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = Hex[digest[i] >> 4];
        out[2 * i + 1] = Hex[digest[i] & 0x0f];
    }
}

std::string SaveGameFile::HashOfText(std::string_view text) {
    std::string out;
    HashOfTextInto(text, out);
    return out;
}

SaveGameFile::Content SaveGameFile::Read(std::string_view text, SaveGameData& record,
                                         std::vector<std::string>& repaired) {
    MemberOrder order;
    const Json::parser_callback_t watch = [&order](int depth, Json::parse_event_t event,
                                                   Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key && parsed.is_string()) {
            order.Meet(parsed.get_ref<const std::string&>());
        }
        return true;
    };
    const Json json = Json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        return Content::NotARecord; // also what a parse error gives (a discarded value)
    }
    try {
        record = SaveGameData::FromJson(json, &repaired);
    } catch (const std::exception&) {
        return Content::NotARecord;
    }
    if (order.afterDigest || order.repeated || record.HashOfContents != HashOfText(text)) {
        return Content::Tampered;
    }
    return Content::Record;
}

const std::string& SaveGameFile::Write(SaveGameData& record) {
    // The digest covers the text up to the last member's name, so the value written there
    // first does not matter; an empty one keeps a stray "HashOfContents" out of it.
    record.HashOfContents.clear();
    record.WriteJson(_tree);
    HashOfTextInto(_writer.Write(_tree, 4), record.HashOfContents);
    record.WriteJson(_tree);
    return _writer.Write(_tree, 4);
}
