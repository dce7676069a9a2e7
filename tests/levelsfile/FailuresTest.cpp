// Failures of the file calls, made through the seam with the system's own error numbers: codes, texts, files left as they were.
#include "LevelsFileTesting.h"

#include "levelsfile/ByteReader.h"
#include "levelsfile/IoErrors.h"

#include <cstring>
#include <optional>

namespace brinova::testing {
namespace {

using Call = FaultyFileSystem::Call;
using Run = std::function<void(const std::filesystem::path&, FileSystem&)>;

// A routine's name, used in traces and to pick it, with a call that runs it through the given
// FileSystem.
struct Routine {
    std::string name;
    Run run;
};

const std::vector<Routine>& routines()
{
    // The readers' callbacks discard what they get, because only whether a routine raises and what
    // it leaves open matters here.
    static const std::vector<Routine> all = {
        {"ReadLevelNames", [](const auto& f, auto& fs) { ReadLevelNames(f, [](const std::string&) {}, fs); }},
        {"ReadRecordRows", [](const auto& f, auto& fs) { ReadRecordRows(f, [](const RecordRow&) {}, fs); }},
        {"ReadLevel", [](const auto& f, auto& fs) { ReadLevel(f, 2, fs); }},
        {"AppendLevel", [](const auto& f, auto& fs) { AppendLevel(f, "Новый", 5, 8, 8, 30, NoRecordTime, fs); }},
        {"SaveRecord", [](const auto& f, auto& fs) { SaveRecord(f, 3, 7, "Ann", fs); }},
    };
    return all;
}

// The IoError `run` raises; a failure of the test if it raises none.
std::optional<IoError> errorOf(const std::function<void()>& run)
{
    // Returning the error by value lets the caller check its code and text after the try. nullopt
    // comes with a recorded failure, so ASSERT_TRUE stops the case before any dereference.
    try {
        run();
    } catch (const IoError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return std::nullopt;
}

TEST_F(LevelsFileTest, MissingFileIsFileNotFoundForEveryRoutine)
{
    for (const Routine& routine : routines()) {
        SCOPED_TRACE(routine.name);
        // No file is written, so every routine, the writers included, meets the missing file.
        const auto error = errorOf([&] { routine.run(levels(), RealFileSystem()); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), FileNotFound);
        EXPECT_STREQ(error->what(), "File not found");
        // A writer must not create a missing file.
        EXPECT_FALSE(std::filesystem::exists(levels())) << "no routine creates the file";
    }
}

TEST_F(LevelsFileTest, EveryRoutineClosesTheFileAfterSuccessAndAfterFailure)
{
    for (const Routine& routine : routines()) {
        SCOPED_TRACE(routine.name);
        write(fixture("levels_three.txt"));
        FaultyFileSystem healthy;
        // A healthy run comes first, so a descriptor leaked on success is told apart from one
        // leaked on failure.
        routine.run(levels(), healthy);
        EXPECT_TRUE(healthy.openFiles().empty());

        FaultyFileSystem failing;
        // Every routine is expected to throw here, so each of them, writers included, must read
        // the file before it finishes.
        failing.failOn(Call::Pread, EIO);
        EXPECT_THROW(routine.run(levels(), failing), IoError);
        EXPECT_TRUE(failing.openFiles().empty());
    }
}

struct ErrnoCase {
    int errorNumber;
    int code;
    std::string text;
};

void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << "errno " << c.errorNumber; }

class SystemErrors : public LevelsFileTest, public ::testing::WithParamInterface<ErrnoCase> {};

TEST_P(SystemErrors, ReachThePlayerAsTheTableSays)
{
    write(fixture("levels_three.txt"));
    FaultyFileSystem fs;
    // Only open fails, so the error comes straight from the mapping of that errno; ReadLevel
    // stands in for the other routines.
    fs.failOn(Call::Open, GetParam().errorNumber);
    const auto error = errorOf([&] { ReadLevel(levels(), 1, fs); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), GetParam().code);
    EXPECT_EQ(std::string(error->what()), GetParam().text);
}

// Several errnos share a code: EMFILE and ENFILE give 4, and EACCES, EPERM and EROFS give 5. Those
// without a named code keep the errno as the code, so EIO gives 5 and its text. strerrorname_np
// names each generated test after its errno.
INSTANTIATE_TEST_SUITE_P(
    Errno, SystemErrors,
    ::testing::Values(ErrnoCase{ENOENT, 2, "File not found"}, ErrnoCase{ENAMETOOLONG, 3, "Invalid filename"},
                      ErrnoCase{EMFILE, 4, "Too many open files"}, ErrnoCase{ENFILE, 4, "Too many open files"},
                      ErrnoCase{EACCES, 5, "File access denied"}, ErrnoCase{EPERM, 5, "File access denied"},
                      ErrnoCase{EROFS, 5, "File access denied"}, ErrnoCase{ENOSPC, 101, "Disk full"},
                      ErrnoCase{EDQUOT, 101, "Disk full"}, ErrnoCase{EIO, EIO, "I/O error 5 (Input/output error)"},
                      ErrnoCase{EBADF, EBADF, "I/O error 9 (Bad file descriptor)"},
                      // a folder opened for writing fails in open(), not at the regular-file check
                      ErrnoCase{EISDIR, NotRegularFile, "Levels.txt — не обычный файл, а папка"}),
    [](const auto& info) { return std::string(strerrorname_np(info.param.errorNumber)); });

struct WriteFault {
    std::string label;
    std::string routine;  // AppendLevel or SaveRecord
    std::function<void(FaultyFileSystem&)> arrange;
    int code;
    std::string text;
};

void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.label; }

class WriteFaults : public LevelsFileTest, public ::testing::WithParamInterface<WriteFault> {};

// Each fault must surface with its exact code and text. The file must keep its golden bytes, still
// yield three levels, and have no descriptor left open.
TEST_P(WriteFaults, AreReportedAndLeaveTheFileAsItWas)
{
    const WriteFault& f = GetParam();
    const std::string golden = fixture("levels_three.txt");
    write(golden);
    FaultyFileSystem fs;
    f.arrange(fs);
    const auto& routine = *std::find_if(routines().begin(), routines().end(),
                                        [&](const Routine& r) { return r.name == f.routine; });

    const auto error = errorOf([&] { routine.run(levels(), fs); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), f.code);
    EXPECT_EQ(std::string(error->what()), f.text);
    EXPECT_EQ(contents(), golden);
    EXPECT_EQ(rowsOf(levels()).size(), 3u);
    EXPECT_TRUE(fs.openFiles().empty());
}

const auto denied = [](FaultyFileSystem& fs) { fs.failOn(Call::Open, EACCES); };
const auto noSpace = [](FaultyFileSystem& fs) { fs.failOn(Call::Pwrite, ENOSPC); };
// A write cut to 10 bytes is reported as disk full, just like ENOSPC.
const auto shortWrite = [](FaultyFileSystem& fs) { fs.writeAtMost(10); };
const auto syncFails = [](FaultyFileSystem& fs) { fs.failOn(Call::Fsync, EIO); };
// Another copy keeps the lock for longer than the writers wait: busy, not denied.
const auto lockBusy = [](FaultyFileSystem& fs) { fs.failOn(Call::Flock, EWOULDBLOCK); };
// The whole message is compared, so any change to its wording must be made here too.
const std::string BusyText = "Файл занят другой запущенной копией игры: она не отпускает его уже несколько секунд; "
                             "попробуйте ещё раз, когда она закончит";

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaults,
    ::testing::Values(
        WriteFault{"AppendOpenDenied", "AppendLevel", denied, FileAccessDenied, "File access denied"},
        WriteFault{"AppendDiskFull", "AppendLevel", noSpace, DiskFull, "Disk full"},
        WriteFault{"AppendShortWrite", "AppendLevel", shortWrite, DiskFull, "Disk full"},
        WriteFault{"AppendSyncFails", "AppendLevel", syncFails, EIO, "I/O error 5 (Input/output error)"},
        WriteFault{"AppendSizeFails", "AppendLevel", [](auto& fs) { fs.failOn(Call::Fstat, EIO, 2); }, EIO, "I/O error 5 (Input/output error)"},
        WriteFault{"AppendLockHeldElsewhere", "AppendLevel", lockBusy, FileBusy, BusyText},
        WriteFault{"AppendLockFails", "AppendLevel", [](auto& fs) { fs.failOn(Call::Flock, EBADF); }, EBADF,
                   "I/O error 9 (Bad file descriptor)"},
        WriteFault{"SaveLockHeldElsewhere", "SaveRecord", lockBusy, FileBusy, BusyText},
        WriteFault{"SaveOpenDenied", "SaveRecord", denied, FileAccessDenied, "File access denied"},
        WriteFault{"SaveDiskFull", "SaveRecord", noSpace, DiskFull, "Disk full"},
        WriteFault{"SaveShortWrite", "SaveRecord", shortWrite, DiskFull, "Disk full"},
        WriteFault{"SaveSyncFails", "SaveRecord", syncFails, EIO, "I/O error 5 (Input/output error)"},
        WriteFault{"SaveReadFails", "SaveRecord", [](auto& fs) { fs.failOn(Call::Pread, EIO); }, EIO, "I/O error 5 (Input/output error)"}),
    [](const auto& info) { return info.param.label; });

TEST_F(LevelsFileTest, NamesReadBeforeAReadFailureStayHandedOver)
{
    std::string bytes;
    const int levelCount = 5000;
    for (int i = 0; i < levelCount; ++i)
        bytes += entry("Уровень " + std::to_string(i + 1), "3 3 3 1 09999");
    // 5000 entries make the file longer than two read blocks, so the failing read falls partway
    // through it.
    ASSERT_GT(bytes.size(), 2 * ByteReader::BlockSize);
    write(bytes);
    FaultyFileSystem fs;
    // The first pread succeeds and every later one fails.
    fs.failOn(Call::Pread, EIO, 2);

    std::vector<std::string> names;
    const auto error = errorOf([&] { ReadLevelNames(levels(), [&](const std::string& n) { names.push_back(n); }, fs); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), EIO);
    ASSERT_FALSE(names.empty());
    // Fewer names than levels shows the failure came before the end, while names from the first
    // block were already handed to the callback.
    EXPECT_LT(names.size(), static_cast<std::size_t>(levelCount));
    EXPECT_EQ(names.front(), "Уровень 1");
    EXPECT_TRUE(fs.openFiles().empty());
}

}  // namespace
}  // namespace brinova::testing
