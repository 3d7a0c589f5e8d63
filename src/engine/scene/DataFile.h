// Reading and parsing of every JSON data file (tables, scenes and their parts, settings): any
// parser failure, a number too large for a double included, becomes a DataError naming the file
// and the key the parser had reached.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class DataFile {
public:
    // Deeper nesting than any data file needs; stops runaway input before it costs the stack.
    static constexpr int MaxDepth = 100;

    // The whole file as bytes; throws DataError when it cannot be read.
    static std::string ReadText(const std::string& path);
    // Parses JSON text; file names the source in messages. Throws DataError, nothing else.
    static nlohmann::json Parse(const std::string& text, const std::string& file);
    // ReadText, then Parse.
    static nlohmann::json Read(const std::string& path);
};

} // namespace engine
