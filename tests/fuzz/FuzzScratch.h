// A scratch folder for one fuzz process, in memory (/dev/shm) where the host has one, so that
// loaders that read paths can be fed bytes cheaply. It goes when the process exits normally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

class FuzzScratch {
public:
    static const std::filesystem::path& Folder() {
        static const std::filesystem::path folder = [] {
            std::error_code error;
            std::filesystem::path base = "/dev/shm";
            if (!std::filesystem::is_directory(base, error)) {
                base = std::filesystem::temp_directory_path();
            }
            std::filesystem::path made = base / ("deepshot-fuzz-" + std::to_string(::getpid()));
            std::filesystem::remove_all(made, error);
            std::filesystem::create_directories(made);
            return made;
        }();
        static const bool removed = [] { return std::atexit(Remove) == 0; }();
        (void)removed;
        return folder;
    }

    // Writes the bytes to Folder()/relative (folders made as needed); returns the full path.
    static std::string Write(const std::string& relative, const uint8_t* data, size_t size) {
        const std::filesystem::path path = Folder() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path.string();
    }

private:
    static void Remove() {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    }
};
