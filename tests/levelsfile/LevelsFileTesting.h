// Helpers of the levels-file tests: a temporary directory per test, whole-file bytes, a file system that fails on demand.
#pragma once

#include "levelsfile/FileSystem.h"
#include "levelsfile/LevelsFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brinova::testing {

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string fixture(const std::string& name) { return readBytes(std::filesystem::path(BRINOVA_TEST_DATA) / name); }

// One entry as the program writes it, from UTF-8 name and holder.
inline std::string entry(const std::string& name, const std::string& numbers, const std::string& holder = "")
{
    std::string holderBytes = EncodeCp1251(holder);
    holderBytes.resize(NameWidth, ' ');
    return EncodeCp1251(name) + "\r\n" + numbers + "\r\n" + holderBytes + "\r\n";
}

inline std::vector<std::string> namesOf(const std::filesystem::path& file, FileSystem& fs = RealFileSystem())
{
    std::vector<std::string> names;
    ReadLevelNames(file, [&](const std::string& name) { names.push_back(name); }, fs);
    return names;
}

inline std::vector<RecordRow> rowsOf(const std::filesystem::path& file, FileSystem& fs = RealFileSystem())
{
    std::vector<RecordRow> rows;
    ReadRecordRows(file, [&](const RecordRow& row) { rows.push_back(row); }, fs);
    return rows;
}

// Every test gets its own empty directory, removed afterwards.
class LevelsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brinova-levels-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::filesystem::path levels() const { return m_dir / "Levels.txt"; }
    void write(const std::string& bytes) const { writeBytes(levels(), bytes); }
    std::string contents() const { return readBytes(levels()); }

    std::filesystem::path m_dir;
};

// The real calls, except those a test tells to fail with the system's own error number.
class FaultyFileSystem : public PosixFileSystem {
public:
    enum class Call { Open, Fstat, Fcntl, Flock, Pread, Pwrite, Lseek, Ftruncate, Fsync, Close };
    static constexpr Call AllCalls[] = {Call::Open,  Call::Fstat,     Call::Fcntl, Call::Flock, Call::Pread,
                                        Call::Pwrite, Call::Lseek, Call::Ftruncate, Call::Fsync, Call::Close};
    static constexpr int Always = -1;

    // The `nth` call of this kind (counted from 1) and every later one fails, or only
    // `times` calls from the nth on.
    void failOn(Call call, int errorNumber, int nth = 1, int times = Always) { m_faults[call] = {nth, errorNumber, times}; }
    // No call fails any more, as a disk that came back.
    void heal()
    {
        m_faults.clear();
        m_writeLimit = static_cast<std::size_t>(-1);
    }
    // How many calls of this kind were made.
    int calls(Call call) const
    {
        const auto found = m_calls.find(call);
        return found == m_calls.end() ? 0 : found->second;
    }
    // pwrite writes only the first `bytes` bytes and says so.
    void writeAtMost(std::size_t bytes) { m_writeLimit = bytes; }
    // Descriptors opened and not closed again.
    const std::set<int>& openFiles() const { return m_open; }

    int open(const char* path, int flags) override
    {
        if (fails(Call::Open))
            return -1;
        const int fd = PosixFileSystem::open(path, flags);
        if (fd >= 0)
            m_open.insert(fd);
        return fd;
    }
    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override
    {
        return fails(Call::Pread) ? -1 : PosixFileSystem::pread(fd, buffer, count, offset);
    }
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override
    {
        if (fails(Call::Pwrite))
            return -1;
        return PosixFileSystem::pwrite(fd, buffer, std::min(count, m_writeLimit), offset);
    }
    int fstat(int fd, struct stat* info) override
    {
        return fails(Call::Fstat) ? -1 : PosixFileSystem::fstat(fd, info);
    }
    int fcntl(int fd, int command, int argument) override
    {
        return fails(Call::Fcntl) ? -1 : PosixFileSystem::fcntl(fd, command, argument);
    }
    int flock(int fd, int operation) override
    {
        return fails(Call::Flock) ? -1 : PosixFileSystem::flock(fd, operation);
    }
    int ftruncate(int fd, off_t length) override
    {
        return fails(Call::Ftruncate) ? -1 : PosixFileSystem::ftruncate(fd, length);
    }
    int fsync(int fd) override { return fails(Call::Fsync) ? -1 : PosixFileSystem::fsync(fd); }
    off_t lseek(int fd, off_t offset, int whence) override
    {
        return fails(Call::Lseek) ? -1 : PosixFileSystem::lseek(fd, offset, whence);
    }
    int close(int fd) override
    {
        m_open.erase(fd);  // a failed close still releases the descriptor on Linux
        const int result = PosixFileSystem::close(fd);
        return fails(Call::Close) ? -1 : result;
    }

private:
    struct Fault {
        int nth;
        int errorNumber;
        int times;
    };

    bool fails(Call call)
    {
        const int count = ++m_calls[call];
        const auto fault = m_faults.find(call);
        if (fault == m_faults.end() || count < fault->second.nth)
            return false;
        if (fault->second.times != Always && count >= fault->second.nth + fault->second.times)
            return false;
        errno = fault->second.errorNumber;
        return true;
    }

    std::map<Call, Fault> m_faults;
    std::map<Call, int> m_calls;
    std::set<int> m_open;
    std::size_t m_writeLimit = static_cast<std::size_t>(-1);
};

}  // namespace brinova::testing
