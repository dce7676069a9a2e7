// The checked file calls of the levels file.
#include "levels/file/OpenFile.h"

#include "levels/file/IoErrors.h"

#include <cerrno>

namespace brinova {

OpenFile::OpenFile(FileSystem& fs, const std::filesystem::path& path, int flags) : m_fs(fs)
{
    // The throw reads errno right after the failed open, before any other call can change it.
    m_fd = m_fs.open(path.c_str(), flags);
    if (m_fd < 0)
        throw ioErrorFromErrno(errno);
}

OpenFile::~OpenFile()
{
    // close() leaves m_fd at -1, so this closes only a file still open when an error unwound the
    // caller, and ignores the result.
    if (m_fd >= 0)
        m_fs.close(m_fd);
}

std::size_t OpenFile::readAt(off_t offset, char* buffer, std::size_t count)
{
    // pread takes its own offset and does not move the file position, so each read stands apart
    // from earlier ones.
    const ssize_t got = m_fs.pread(m_fd, buffer, count, offset);
    if (got < 0)
        throw ioErrorFromErrno(errno);
    return static_cast<std::size_t>(got);
}

void OpenFile::writeAt(off_t offset, std::string_view bytes)
{
    const ssize_t put = m_fs.pwrite(m_fd, bytes.data(), bytes.size(), offset);
    if (put < 0)
        throw ioErrorFromErrno(errno);
    // A write that reports no error but puts fewer bytes than asked, say 12 of 19, is reported as
    // DiskFull.
    if (static_cast<std::size_t>(put) != bytes.size())
        throw ioErrorForCode(DiskFull);
}

off_t OpenFile::size()
{
    const off_t length = m_fs.size(m_fd);
    if (length < 0)
        throw ioErrorFromErrno(errno);
    return length;
}

void OpenFile::truncate(off_t length)
{
    if (m_fs.ftruncate(m_fd, length) != 0)
        throw ioErrorFromErrno(errno);
}

void OpenFile::sync()
{
    if (m_fs.fsync(m_fd) != 0)
        throw ioErrorFromErrno(errno);
}

void OpenFile::close()
{
    const int fd = m_fd;
    m_fd = -1;  // a failed close must not be retried by the destructor
    if (m_fs.close(fd) != 0)
        throw ioErrorFromErrno(errno);
}

}  // namespace brinova
