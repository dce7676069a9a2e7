// The checked file calls of the levels file.
#include "levelsfile/OpenFile.h"

#include "levelsfile/IoErrors.h"

#include <fcntl.h>
#include <sys/file.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <thread>

namespace brinova {

namespace {

std::function<void()>& lockWaitHook()
{
    static std::function<void()> hook;
    return hook;
}

bool sameTime(const struct timespec& a, const struct timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A call a signal interrupted before it did anything is made again: the player never
// hears of it ("I/O error 4").
template <typename Call>
auto retried(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const
{
    return sameFile(other) && size == other.size && sameTime(modified, other.modified)
        && sameTime(changed, other.changed);
}

void setLockWaitHook(std::function<void()> hook) { lockWaitHook() = std::move(hook); }

OpenFile::OpenFile(FileSystem& fs, const std::filesystem::path& path, int flags) : m_fs(fs)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    m_fd = retried([&] { return m_fs.open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY); });
    if (m_fd < 0) {
        // A folder opened for writing fails here rather than at the check below.
        if (errno == EISDIR)
            throw notRegularFileError(path, S_IFDIR);
        throw ioErrorFromErrno(errno);
    }
    try {
        requireRegularFile(path);
    } catch (const IoError&) {
        m_fs.close(m_fd);
        m_fd = -1;  // the destructor of a half-made object never runs
        throw;
    }
}

OpenFile::~OpenFile()
{
    if (m_fd >= 0)
        m_fs.close(m_fd);
}

void OpenFile::requireRegularFile(const std::filesystem::path& path)
{
    const struct stat info = status();
    if (!S_ISREG(info.st_mode))
        throw notRegularFileError(path, info.st_mode);
    const int flags = retried([&] { return m_fs.fcntl(m_fd, F_GETFL, 0); });
    if (flags < 0 || retried([&] { return m_fs.fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK); }) < 0)
        throw ioErrorFromErrno(errno);
}

void OpenFile::lockExclusive(std::chrono::milliseconds patience)
{
    // Polled rather than blocking, so a copy that never lets go cannot freeze this one.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (m_fs.flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        switch (errno) {
        case EWOULDBLOCK:
        case EINTR:
            if (std::chrono::steady_clock::now() >= giveUp)
                throw fileBusyError();
            if (lockWaitHook())
                lockWaitHook()();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            break;
        case ENOLCK:
        case EOPNOTSUPP:
        case ENOSYS:
            return;  // no locks here: one copy alone is still served, as before locking existed
        default:
            throw ioErrorFromErrno(errno);
        }
    }
}

std::size_t OpenFile::readAt(off_t offset, char* buffer, std::size_t count)
{
    const ssize_t got = retried([&] { return m_fs.pread(m_fd, buffer, count, offset); });
    if (got < 0)
        throw ioErrorFromErrno(errno);
    return static_cast<std::size_t>(got);
}

void OpenFile::writeAt(off_t offset, std::string_view bytes)
{
    const ssize_t put = retried([&] { return m_fs.pwrite(m_fd, bytes.data(), bytes.size(), offset); });
    if (put < 0)
        throw ioErrorFromErrno(errno);
    if (static_cast<std::size_t>(put) != bytes.size())
        throw ioErrorForCode(DiskFull);
}

struct stat OpenFile::status()
{
    struct stat info {};
    if (retried([&] { return m_fs.fstat(m_fd, &info); }) != 0)
        throw ioErrorFromErrno(errno);
    return info;
}

off_t OpenFile::size() { return status().st_size; }

FileStamp OpenFile::stamp()
{
    const struct stat info = status();
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

std::optional<FileStamp> OpenFile::stampIfKnown() noexcept
{
    try {
        return stamp();
    } catch (const IoError&) {
        return std::nullopt;
    }
}

std::pair<off_t, off_t> OpenFile::dataExtent(off_t at)
{
    constexpr off_t Unbounded = std::numeric_limits<off_t>::max();
    const off_t data = retried([&] { return m_fs.lseek(m_fd, at, SEEK_DATA); });
    if (data < 0) {
        if (errno != ENXIO)
            return {at, Unbounded};  // no holes known here: read everything
        const off_t end = std::max(at, size());  // nothing but a hole to the end
        return {end, end};
    }
    const off_t hole = retried([&] { return m_fs.lseek(m_fd, data, SEEK_HOLE); });
    return {data, hole < 0 ? Unbounded : hole};
}

void OpenFile::truncate(off_t length)
{
    if (retried([&] { return m_fs.ftruncate(m_fd, length); }) != 0)
        throw ioErrorFromErrno(errno);
}

void OpenFile::sync()
{
    if (retried([&] { return m_fs.fsync(m_fd); }) != 0)
        throw ioErrorFromErrno(errno);
}

void OpenFile::close()
{
    const int fd = m_fd;
    m_fd = -1;  // a failed close must not be retried by the destructor
    // Linux releases the descriptor even when close is interrupted: calling it again
    // could close another file's, and nothing was lost.
    if (m_fs.close(fd) != 0 && errno != EINTR)
        throw ioErrorFromErrno(errno);
}

void OpenFile::closeAfterSync() noexcept
{
    const int fd = m_fd;
    m_fd = -1;
    m_fs.close(fd);
}

}  // namespace brinova
