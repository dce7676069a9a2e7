// The levels file while one routine holds it open: every call checked, closed again on every path.
#pragma once

#include "levels/file/FileSystem.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace brinova {

class OpenFile {
public:
    // `flags` as for open(2); the file is never created. Throws IoError.
    OpenFile(FileSystem& fs, const std::filesystem::path& path, int flags);
    // Closes a file still open without checking: an error is already on its way.
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Up to `count` bytes at `offset`; 0 at the end of the file.
    std::size_t readAt(off_t offset, char* buffer, std::size_t count);
    // All of `bytes` in one write; a write that stops short is "Disk full".
    void writeAt(off_t offset, std::string_view bytes);
    off_t size();
    void truncate(off_t length);
    void sync();
    // The checked close of the successful path.
    void close();

private:
    FileSystem& m_fs;
    int m_fd = -1;
};

}  // namespace brinova
