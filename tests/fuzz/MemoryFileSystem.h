// A levels file held in memory, so the fuzzer runs without touching the disk.
#pragma once

#include "levelsfile/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <string>

namespace brinova::fuzz {

// Serves every descriptor from the one string m_bytes and counts opens against closes, so a test
// can check that each open was matched by a close.
class MemoryFileSystem : public FileSystem {
public:
    // Each instance takes the next value of the shared counter, so every file reports its own
    // st_ino; the first made gets 1.
    explicit MemoryFileSystem(std::string bytes) : m_bytes(std::move(bytes)), m_inode(++s_files) {}

    const std::string& bytes() const { return m_bytes; }
    int openFiles() const { return m_open; }

    int open(const char*, int) override
    {
        ++m_open;
        // The path and flags are ignored and the descriptor is always 3, which the other calls
        // ignore in turn.
        return 3;
    }
    ssize_t pread(int, void* buffer, std::size_t count, off_t offset) override
    {
        if (offset < 0) return fail(EINVAL);
        // A read starting at or past the end returns 0, end of file, as pread does.
        if (static_cast<std::size_t>(offset) >= m_bytes.size()) return 0;
        const std::size_t n = std::min(count, m_bytes.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, m_bytes.data() + offset, n);
        return static_cast<ssize_t>(n);
    }
    ssize_t pwrite(int, const void* buffer, std::size_t count, off_t offset) override
    {
        if (offset < 0) return fail(EINVAL);
        const auto at = static_cast<std::size_t>(offset);
        // A write past the end grows the file and fills the gap with NUL: size 10, four bytes
        // written at 12, gives size 16 with bytes 10 and 11 NUL.
        if (m_bytes.size() < at + count) m_bytes.resize(at + count, '\0');
        std::memcpy(m_bytes.data() + at, buffer, count);
        ++m_writes;
        return static_cast<ssize_t>(count);
    }
    int fstat(int, struct stat* info) override
    {
        *info = {};
        info->st_mode = S_IFREG | 0644;
        info->st_size = static_cast<off_t>(m_bytes.size());
        // A file of its own, whose timestamps move with every write, as a real one's do.
        info->st_ino = m_inode;
        // The write count stands in the nanoseconds, so stat taken before and after any pwrite or
        // ftruncate differs.
        info->st_mtim.tv_nsec = m_writes;
        info->st_ctim.tv_nsec = m_writes;
        return 0;
    }
    // No holes: all of it is data.
    off_t lseek(int, off_t offset, int whence) override
    {
        const auto size = static_cast<off_t>(m_bytes.size());
        // An offset at or past the end fails with ENXIO, whatever the whence.
        if (offset >= size) return fail(ENXIO);
        // The only hole is the one at the end of the file; SEEK_DATA finds data right at the
        // offset asked.
        return whence == SEEK_HOLE ? size : offset;
    }
    int fcntl(int, int, int) override { return 0; }
    int flock(int, int) override { return 0; }  // one user: the lock is always free
    int ftruncate(int, off_t length) override
    {
        if (length < 0) return fail(EINVAL);
        // Growing pads with NUL, like a write past the end.
        m_bytes.resize(static_cast<std::size_t>(length), '\0');
        ++m_writes;
        return 0;
    }
    int fsync(int) override { return 0; }
    int close(int) override
    {
        --m_open;
        return 0;
    }

private:
    static int fail(int error)
    {
        errno = error;
        return -1;
    }

    std::string m_bytes;
    int m_open = 0;
    inline static ino_t s_files = 0;
    ino_t m_inode;
    long m_writes = 0;
};

}  // namespace brinova::fuzz
