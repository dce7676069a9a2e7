// The POSIX file calls behind the levels file's seam.
#include "levels/file/FileSystem.h"

#include "levels/file/LevelsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brinova {

// Every descriptor is opened with O_CLOEXEC, so a program started later through exec does not
// inherit the levels file.
int PosixFileSystem::open(const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); }

ssize_t PosixFileSystem::pread(int fd, void* buffer, std::size_t count, off_t offset)
{
    return ::pread(fd, buffer, count, offset);
}

ssize_t PosixFileSystem::pwrite(int fd, const void* buffer, std::size_t count, off_t offset)
{
    return ::pwrite(fd, buffer, count, offset);
}

// Answers -1 when fstat fails and leaves errno as fstat set it; OpenFile::size turns that into an
// IoError.
off_t PosixFileSystem::size(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return -1;
    return info.st_size;
}

int PosixFileSystem::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int PosixFileSystem::fsync(int fd) { return ::fsync(fd); }
int PosixFileSystem::close(int fd) { return ::close(fd); }

FileSystem& RealFileSystem()
{
    // A function-local static: one PosixFileSystem is built at the first call and shared by every
    // default argument of the levels-file routines.
    static PosixFileSystem real;
    return real;
}

}  // namespace brinova
