// The library's serializer bound once to the writer's buffer: its output adapter is made once
// (dump() makes a new one, and a new string, at every call).
#include "engine/platform/JsonWriter.h"

#include <algorithm>

namespace engine {

struct JsonWriter::Serializer {
    using Json = nlohmann::ordered_json;
    explicit Serializer(std::string& text)
        : writer(nlohmann::detail::output_adapter<char>(text), ' ',
                 Json::error_handler_t::replace) {}
    nlohmann::detail::serializer<Json> writer;
};

JsonWriter::JsonWriter() : _serializer(std::make_unique<Serializer>(_text)) {
}

JsonWriter::~JsonWriter() = default;

const std::string& JsonWriter::Write(const nlohmann::ordered_json& json, int indent) {
    _text.clear();
    _serializer->writer.dump(json, indent >= 0, false,
                             static_cast<unsigned int>(std::max(indent, 0)));
    return _text;
}

} // namespace engine
