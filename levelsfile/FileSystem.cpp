// The POSIX file calls behind the levels file's seam.
#include "levelsfile/FileSystem.h"

#include "levelsfile/LevelsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brinova {

// Adds O_CLOEXEC to every caller's flags, so a descriptor opened here is closed in any program
// this process later runs through exec.
int PosixFileSystem::open(const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); }
int PosixFileSystem::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int PosixFileSystem::fcntl(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }
int PosixFileSystem::flock(int fd, int operation) { return ::flock(fd, operation); }

// Reads at the given offset without moving the descriptor's file position.
ssize_t PosixFileSystem::pread(int fd, void* buffer, std::size_t count, off_t offset)
{
    return ::pread(fd, buffer, count, offset);
}

ssize_t PosixFileSystem::pwrite(int fd, const void* buffer, std::size_t count, off_t offset)
{
    return ::pwrite(fd, buffer, count, offset);
}

off_t PosixFileSystem::lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

int PosixFileSystem::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int PosixFileSystem::fsync(int fd) { return ::fsync(fd); }
int PosixFileSystem::close(int fd) { return ::close(fd); }

// The one PosixFileSystem is built on the first call, since C++11 without a race between threads.
// It lives until the program exits, so every caller shares it and the returned reference never
// dangles.
FileSystem& RealFileSystem()
{
    static PosixFileSystem real;
    return real;
}

}  // namespace brinova
