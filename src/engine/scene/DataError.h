// The one kind of failure a data file can cause: a message naming the file and the key.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& key, const std::string& what)
        : std::runtime_error(file + ": " + key + ": " + what), _file(file), _key(key) {}
    const std::string& file() const { return _file; }
    const std::string& key() const { return _key; }

private:
    std::string _file;
    std::string _key;
};

} // namespace engine
