// Two copies of the game on one levels file: a better record is never overwritten, and appends are counted and never mixed.
#include "LevelsFileTesting.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace brinova::testing {
namespace {

const std::string Level3Record1s = "00001\r\nAnna        ";  // the 19 bytes a record update writes

// Each copy has its own view of the file: it opens, reads and writes through its own calls.
TEST_F(LevelsFileTest, StaleCopyKeepsTheBetterRecordTheOtherSaved)
{
    write(fixture("levels_three.txt"));
    PosixFileSystem copyA;
    PosixFileSystem copyB;

    // Both copies started when level 3 had no record; A wins in 1 s, then B in 8 s.
    const RecordSave a = SaveRecord(levels(), 3, 1, "Anna", copyA);
    EXPECT_TRUE(a.saved);
    const std::string afterA = contents();

    const RecordSave b = SaveRecord(levels(), 3, 8, "Boris", copyB);
    EXPECT_FALSE(b.saved);
    EXPECT_EQ(b.recordTime, 1);
    EXPECT_EQ(b.holder, "Anna        ");
    EXPECT_EQ(contents(), afterA);
    EXPECT_EQ(rowsOf(levels(), copyB)[2].recordTime, 1);

    // A still better time from B goes in.
    const RecordSave better = SaveRecord(levels(), 3, 0, "Boris", copyB);
    EXPECT_TRUE(better.saved);
    EXPECT_EQ(rowsOf(levels(), copyA)[2].holder, "Boris       ");
}

TEST_F(LevelsFileTest, AppendsOfTwoCopiesFollowEachOtherAndAreNumberedInFileOrder)
{
    write(fixture("levels_three.txt"));
    PosixFileSystem copyA;
    PosixFileSystem copyB;
    EXPECT_EQ(AppendLevel(levels(), "От А", 3, 3, 3, 1, NoRecordTime, copyA), 4);
    EXPECT_EQ(AppendLevel(levels(), "От Б", 4, 4, 4, 2, NoRecordTime, copyB), 5);
    EXPECT_EQ(namesOf(levels()), (std::vector<std::string>{"Первый", "Я и ты и он", "Третий", "От А", "От Б"}));
    EXPECT_EQ(ReadLevel(levels(), 5, copyA).Depth, 4);
}

// Another process takes the lock, tells us, keeps it a while, changes the file by
// `change` and lets go by ending. Plain calls only: it runs in a forked child.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& file, const std::function<void(int fd)>& change)
    {
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("pipe");
        m_child = fork();
        if (m_child == 0) {
            const int fd = ::open(file.c_str(), O_RDWR);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                _exit(1);
            if (::write(ready[1], "x", 1) != 1)
                _exit(2);
            usleep(300 * 1000);
            change(fd);
            _exit(0);  // ending releases the lock
        }
        char byte = 0;
        ::close(ready[1]);
        if (::read(ready[0], &byte, 1) != 1)
            ADD_FAILURE() << "the other process did not take the lock";
        ::close(ready[0]);
    }
    // The other process ended normally.
    bool finished()
    {
        int status = 0;
        return waitpid(m_child, &status, 0) == m_child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_child = -1;
};

TEST_F(LevelsFileTest, RecordWaitsForTheOtherProcessAndKeepsWhatItSaved)
{
    const std::string golden = fixture("levels_three.txt");
    write(golden);
    const off_t timeAt = static_cast<off_t>(golden.size()) - 19 - 2;  // level 3's time field
    LockHolder other(levels(), [&](int fd) {
        if (::pwrite(fd, Level3Record1s.data(), Level3Record1s.size(), timeAt) != static_cast<ssize_t>(Level3Record1s.size()))
            _exit(3);
    });

    const auto start = std::chrono::steady_clock::now();
    const RecordSave mine = SaveRecord(levels(), 3, 8, "Boris");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150)) << "did not wait";
    EXPECT_TRUE(other.finished());
    EXPECT_FALSE(mine.saved);
    EXPECT_EQ(mine.recordTime, 1);
    EXPECT_EQ(mine.holder, "Anna        ");
    EXPECT_EQ(contents(), golden.substr(0, timeAt) + Level3Record1s + "\r\n");
}

TEST_F(LevelsFileTest, AppendWaitsForTheOtherProcessAndCountsItsLevel)
{
    const std::string golden = fixture("levels_three.txt");
    write(golden);
    const std::string theirs = entry("Чужой", "3 3 3 2 09999");
    LockHolder other(levels(), [&](int fd) {
        if (::pwrite(fd, theirs.data(), theirs.size(), static_cast<off_t>(golden.size()))
            != static_cast<ssize_t>(theirs.size()))
            _exit(3);
    });

    EXPECT_EQ(AppendLevel(levels(), "Мой", 4, 4, 4, 3, NoRecordTime), 5);
    EXPECT_TRUE(other.finished());
    EXPECT_EQ(contents(), golden + theirs + entry("Мой", "4 4 4 3 09999"));
}

}  // namespace
}  // namespace brinova::testing
