// The seam through which the levels file reaches the operating system, so tests can make any call fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace brinova {

// Each call behaves as the POSIX call of the same name: on failure it returns -1
// and leaves the system's error number in errno.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int open(const char* path, int flags) = 0;
    virtual int fstat(int fd, struct stat* info) = 0;
    // Only the commands that take an int: F_GETFL and F_SETFL.
    virtual int fcntl(int fd, int command, int argument) = 0;
    // The advisory whole-file lock that two copies of the game agree on (LOCK_EX, LOCK_NB).
    virtual int flock(int fd, int operation) = 0;
    virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) = 0;
    virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) = 0;
    // Only SEEK_DATA and SEEK_HOLE, to pass over the holes of a sparse file unread.
    virtual off_t lseek(int fd, off_t offset, int whence) = 0;
    virtual int ftruncate(int fd, off_t length) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
};

// The real calls; tests derive from it to fail only the calls they choose.
class PosixFileSystem : public FileSystem {
public:
    int open(const char* path, int flags) override;
    int fstat(int fd, struct stat* info) override;
    int fcntl(int fd, int command, int argument) override;
    int flock(int fd, int operation) override;
    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
    off_t lseek(int fd, off_t offset, int whence) override;
    int ftruncate(int fd, off_t length) override;
    int fsync(int fd) override;
    int close(int fd) override;
};

}  // namespace brinova
