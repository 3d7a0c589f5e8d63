// JSON text written into a buffer that lives from one write to the next, so that writing the
// same shape again allocates nothing. The one place that uses the JSON library's serializer.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Replaces text() with json as json.dump(indent, ' ', false, replace) writes it: invalid
    // UTF-8 in strings becomes U+FFFD instead of throwing.
    const std::string& Write(const nlohmann::ordered_json& json, int indent);
    // The last text written; callers may swap it with a buffer of their own.
    std::string& text() { return _text; }

private:
    struct Serializer;
    std::string _text;
    std::unique_ptr<Serializer> _serializer; // writes into _text
};

} // namespace engine
