// The levels file while one routine holds it open: every call checked, closed again on every path.
#pragma once

#include "levelsfile/FileSystem.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace brinova {

// Which file a name led to and the state it was in: equal stamps mean the same file,
// not written since (to the resolution of its timestamps).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};

    bool sameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileStamp& other) const;
};

// Called again and again while another copy of the game holds the file's lock, so
// the window can go on painting meanwhile; nothing by default.
void setLockWaitHook(std::function<void()> hook);

class OpenFile {
public:
    // Every call a signal interrupts (EINTR) is made again.
    // `flags` as for open(2); the file is never created. Only a regular file is
    // opened: a pipe, device or folder is refused before a byte is read, and the
    // open itself never waits for a pipe's other end. Throws IoError.
    OpenFile(FileSystem& fs, const std::filesystem::path& path, int flags);
    // Closes a file still open without checking: an error is already on its way.
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Takes the advisory lock that keeps two copies of the game from writing at once;
    // closing the file releases it. A lock held elsewhere for longer than `patience`
    // is the error that says the file is busy with another copy. File systems that
    // keep no locks are written unlocked.
    void lockExclusive(std::chrono::milliseconds patience = std::chrono::milliseconds(5000));
    // Up to `count` bytes at `offset`; 0 at the end of the file.
    std::size_t readAt(off_t offset, char* buffer, std::size_t count);
    // All of `bytes` in one write; a write that stops short is "Disk full".
    void writeAt(off_t offset, std::string_view bytes);
    off_t size();
    FileStamp stamp();
    // The stamp, or nothing when the system cannot tell it: for after a write that
    // has already succeeded, which a failed look at the file must not undo.
    std::optional<FileStamp> stampIfKnown() noexcept;
    // From `at` on: where the next data begins (`at` itself when it lies in data, the
    // end of the file when only a hole follows) and where that data ends. A file
    // system that cannot tell has all its bytes as data.
    std::pair<off_t, off_t> dataExtent(off_t at);
    void truncate(off_t length);
    void sync();
    // The checked close of the successful path.
    void close();
    // The close after the file's new bytes were synced: they are on the disk, so what
    // close says (a network or FUSE file system's late flush error) changes nothing
    // the player is told.
    void closeAfterSync() noexcept;

private:
    struct stat status();
    // What the name leads to must be a regular file; it is then made blocking again.
    void requireRegularFile(const std::filesystem::path& path);

    FileSystem& m_fs;
    int m_fd = -1;
};

}  // namespace brinova
