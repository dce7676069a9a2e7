// A levels file held in memory, so the fuzzer runs without touching the disk.
#pragma once

#include "levelsfile/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace brinova::fuzz {

class MemoryFileSystem : public FileSystem {
public:
    explicit MemoryFileSystem(std::string bytes) : m_bytes(std::move(bytes)) {}

    const std::string& bytes() const { return m_bytes; }
    int openFiles() const { return m_open; }

    int open(const char*, int) override
    {
        ++m_open;
        return 3;
    }
    ssize_t pread(int, void* buffer, std::size_t count, off_t offset) override
    {
        if (offset < 0) return fail(EINVAL);
        if (static_cast<std::size_t>(offset) >= m_bytes.size()) return 0;
        const std::size_t n = std::min(count, m_bytes.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, m_bytes.data() + offset, n);
        return static_cast<ssize_t>(n);
    }
    ssize_t pwrite(int, const void* buffer, std::size_t count, off_t offset) override
    {
        if (offset < 0) return fail(EINVAL);
        const auto at = static_cast<std::size_t>(offset);
        if (m_bytes.size() < at + count) m_bytes.resize(at + count, '\0');
        std::memcpy(m_bytes.data() + at, buffer, count);
        return static_cast<ssize_t>(count);
    }
    int fstat(int, struct stat* info) override
    {
        *info = {};
        info->st_mode = S_IFREG | 0644;
        info->st_size = static_cast<off_t>(m_bytes.size());
        return 0;
    }
    int fcntl(int, int, int) override { return 0; }
    int flock(int, int) override { return 0; }  // one user: the lock is always free
    int ftruncate(int, off_t length) override
    {
        if (length < 0) return fail(EINVAL);
        m_bytes.resize(static_cast<std::size_t>(length), '\0');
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
};

}  // namespace brinova::fuzz
