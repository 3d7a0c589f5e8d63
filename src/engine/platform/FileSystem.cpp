// POSIX implementation of the whole-file reads and the crash-safe writes.
#include "engine/platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

// Reads and writes files through POSIX descriptors, reporting failure by return value plus a
// message from ErrnoText. That helper reads errno, so it must run before the close or unlink of
// the clean-up can overwrite it. ReplaceAtomically works on a temporary file and renames it, while
// Append writes to the target directly; both send their bytes through WriteAll.
std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A write may take only part of the text: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is repeated; empty text succeeds without a write.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The folder holding path ("." for a bare name), written over out.
void FolderOf(const std::string& path, std::string& out) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        out.assign(".");
        return;
    }
    // Drops doubled slashes, so "a//b" gives "a".
    while (slash > 0 && path[slash - 1] == '/') {
        --slash;
    }
    // For "/b" the slash is at 0 and must itself be kept as the root folder.
    out.assign(path, 0, slash == 0 ? 1 : slash);
}

} // namespace

FileSystem::ReadResult FileSystem::ReadWhole(const std::string& path, std::string& text,
                                             std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadResult::Missing;
        }
        error = ErrnoText("cannot open", path);
        return ReadResult::Failed;
    }
    // Cleared only after the open succeeded, so a missing file leaves the caller's text as it was.
    text.clear();
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = ErrnoText("cannot read", path);
            ::close(fd);
            return ReadResult::Failed;
        }
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

bool FileSystem::ReplaceAtomically(const std::string& path, std::string_view text,
                                   std::string& error) {
    // Reused, so that a save during play allocates nothing.
    thread_local std::string temporary;
    thread_local std::string folder;
    temporary.assign(path).append(TemporarySuffix);
    // O_TRUNC discards whatever an interrupted earlier save left under this name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create", temporary);
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        error = ErrnoText("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = ErrnoText("cannot close", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is an entry in the folder, so the folder needs a sync of its own to make it last.
    FolderOf(path, folder);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // The new file is in place; a folder that cannot be synced only weakens durability.
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileSystem::Append(const std::string& path, std::string_view text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot open", path);
        return false;
    }
    const bool written = WriteAll(fd, text);
    if (!written) {
        error = ErrnoText("cannot write", path);
    }
    // The close runs either way, but its error is reported only if the write succeeded, keeping
    // the first reason.
    if (::close(fd) != 0 && written) {
        error = ErrnoText("cannot close", path);
        return false;
    }
    return written;
}

} // namespace engine
