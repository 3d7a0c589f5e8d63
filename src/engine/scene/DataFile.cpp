// JSON parsing with the path of the value being read kept for messages.
#include "engine/scene/DataFile.h"

#include "engine/scene/DataError.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// Where the parser is: one entry a container open around it, with the current member name or
// the number of elements already read.
class ParsePath {
public:
    // Keeps a reference, so the file name must outlive this object; Parse's argument does.
    explicit ParsePath(const std::string& file) : _file(file) {}

    // Called by the parser at each step; returning true keeps the value in the result, where false
    // would discard it.
    bool Track(int depth, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            // depth counts the containers already open, so the outermost arrives with 0: 100
            // nested containers pass and the 101st is refused.
            if (depth >= DataFile::MaxDepth) {
                // DataError is not a JSON library exception, so it passes through the catch in
                // Parse unchanged.
                throw DataError(_file, Key(),
                                "invalid JSON: nested deeper than " +
                                    std::to_string(DataFile::MaxDepth) + " levels");
            }
            _open.push_back({event == Event::array_start, {}, 0});
            break;
        case Event::key:
            _open.back().name = parsed.get<std::string>();
            break;
        case Event::object_end:
        case Event::array_end:
            // Pop first, then count: the closed container is itself an element of the list around
            // it, and counting earlier would advance the wrong level.
            _open.pop_back();
            CountElement();
            break;
        case Event::value:
            CountElement();
            break;
        }
        return true;
    }

    // "LevelDictionary.Simple.AssociatedRoomTypeList[1]"; "(file)" outside every container.
    std::string Key() const {
        std::string key;
        for (const Level& level : _open) {
            if (level.array) {
                // The number of finished elements is also the index of the one being read: a
                // failure after two values of list A.B gives "A.B[2]".
                key += "[" + std::to_string(level.elements) + "]";
            } else if (!level.name.empty()) {
                key += (key.empty() ? "" : ".") + level.name;
            }
        }
        return key.empty() ? "(file)" : key;
    }

private:
    struct Level {
        bool array;
        std::string name;
        size_t elements;
    };

    void CountElement() {
        // Object members are not counted, since their names already locate them.
        if (!_open.empty() && _open.back().array) {
            ++_open.back().elements;
        }
    }

    const std::string& _file;
    std::vector<Level> _open;
};

// The parser's message without its "[json.exception.kind.N] " prefix.
std::string PlainMessage(const char* what) {
    std::string message = what;
    if (message.rfind("[json.exception.", 0) == 0) {
        size_t end = message.find("] ");
        if (end != std::string::npos) {
            // "[json.exception.parse_error.101] parse error" becomes "parse error"; the 2 covers
            // the bracket and the space.
            message.erase(0, end + 2);
        }
    }
    return message;
}

} // namespace

std::string DataFile::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw DataError(path, "(file)", "cannot be read");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets a fail flag on buffer, not on in, so it comes back as empty text and
    // Parse is what rejects it.
    if (in.bad()) {
        throw DataError(path, "(file)", "cannot be read");
    }
    return buffer.str();
}

nlohmann::json DataFile::Parse(const std::string& text, const std::string& file) {
    // Declared outside the try so that the handler can still ask how far the parser got.
    ParsePath path(file);
    try {
        return nlohmann::json::parse(
            text, [&path](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return path.Track(depth, event, parsed);
            });
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file, path.Key(), "invalid JSON: " + PlainMessage(e.what()));
    }
}

nlohmann::json DataFile::Read(const std::string& path) {
    return Parse(ReadText(path), path);
}

} // namespace engine
