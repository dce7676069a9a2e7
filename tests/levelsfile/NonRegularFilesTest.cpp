// Names that lead to a pipe, a device or a folder: refused at once, by every routine, with the file left as it was.
#include "LevelsFileTesting.h"

#include "levelsfile/IoErrors.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace brinova::testing {
namespace {

using Call = FaultyFileSystem::Call;

// Runs each routine once; what each raised, or "" for one that raised nothing.
std::vector<std::string> errorsOfEveryRoutine(const std::filesystem::path& file, FileSystem& fs)
{
    const std::function<void()> routines[] = {
        [&] { ReadLevelNames(file, [](const std::string&) {}, fs); },
        [&] { ReadRecordRows(file, [](const RecordRow&) {}, fs); },
        [&] { ReadLevel(file, 2, fs); },
        [&] { AppendLevel(file, "Новый", 5, 8, 8, 30, NoRecordTime, fs); },
        [&] { SaveRecord(file, 1, 7, "Ann", fs); },
    };
    std::vector<std::string> errors;
    for (const auto& routine : routines) {
        try {
            routine();
            errors.emplace_back();
        } catch (const IoError& e) {
            errors.push_back(std::to_string(e.code()) + " " + e.what());
        }
    }
    return errors;
}

struct NonRegularCase {
    std::string label;
    std::function<void(const std::filesystem::path&)> make;
    std::string text;
};

void PrintTo(const NonRegularCase& c, std::ostream* os) { *os << c.label; }

class NonRegularFiles : public LevelsFileTest, public ::testing::WithParamInterface<NonRegularCase> {};

// Real ones: a pipe with no writer would hold a blocking open() for ever, and
// /dev/zero would never end a line.
TEST_P(NonRegularFiles, AreRefusedByEveryRoutineWithoutWaiting)
{
    GetParam().make(levels());
    FaultyFileSystem fs;
    const std::vector<std::string> expected(5, "1001 " + GetParam().text);
    EXPECT_EQ(errorsOfEveryRoutine(levels(), fs), expected);
    EXPECT_TRUE(fs.openFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NonRegularFiles,
    ::testing::Values(
        NonRegularCase{"NamedPipe", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); },
                    "Levels.txt — не обычный файл, а именованный канал"},
        NonRegularCase{"LinkToDevZero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
                    "Levels.txt — не обычный файл, а устройство"},
        NonRegularCase{"Folder", [](const auto& p) { std::filesystem::create_directory(p); },
                    "Levels.txt — не обычный файл, а папка"}),
    [](const auto& info) { return info.param.label; });

// The same refusal through the seam, for what a test cannot make for real.
class ReportedKind : public FaultyFileSystem {
public:
    explicit ReportedKind(mode_t kind) : m_kind(kind) {}
    int fstat(int fd, struct stat* info) override
    {
        const int result = FaultyFileSystem::fstat(fd, info);
        info->st_mode = (info->st_mode & ~S_IFMT) | m_kind;
        return result;
    }

private:
    mode_t m_kind;
};

TEST_F(LevelsFileTest, KindsReportedByTheSystemNameTheFileAndLeaveItAlone)
{
    const std::string golden = fixture("levels_three.txt");
    const std::pair<mode_t, std::string> kinds[] = {
        {S_IFBLK, "Levels.txt — не обычный файл, а устройство"},
        {S_IFSOCK, "Levels.txt — не обычный файл, а сокет"},
        {S_IFLNK, "Levels.txt — не обычный файл"},
    };
    for (const auto& [kind, text] : kinds) {
        SCOPED_TRACE(text);
        write(golden);
        ReportedKind fs(kind);
        EXPECT_EQ(errorsOfEveryRoutine(levels(), fs), std::vector<std::string>(5, "1001 " + text));
        EXPECT_EQ(contents(), golden);
        EXPECT_TRUE(fs.openFiles().empty());
    }
}

// A failure between open() and the first read still closes the file it opened.
TEST_F(LevelsFileTest, FailedChecksAfterOpeningCloseTheFile)
{
    write(fixture("levels_three.txt"));
    for (const Call call : {Call::Fstat, Call::Fcntl}) {
        FaultyFileSystem fs;
        fs.failOn(call, EIO);
        EXPECT_EQ(errorsOfEveryRoutine(levels(), fs), std::vector<std::string>(5, "5 I/O error 5 (Input/output error)"));
        EXPECT_TRUE(fs.openFiles().empty());
    }
}

TEST_F(LevelsFileTest, RegularFileIsReadBlockingAgain)
{
    write(fixture("levels_three.txt"));
    struct Spy : FaultyFileSystem {
        int open(const char* path, int flags) override
        {
            openFlags = flags;
            return FaultyFileSystem::open(path, flags);
        }
        ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override
        {
            flagsAtRead = ::fcntl(fd, F_GETFL);
            return FaultyFileSystem::pread(fd, buffer, count, offset);
        }
        int openFlags = 0;
        int flagsAtRead = 0;
    } fs;
    EXPECT_EQ(ReadLevel(levels(), 2, fs).Rows, 10);
    EXPECT_NE(fs.openFlags & O_NONBLOCK, 0);
    EXPECT_EQ(fs.flagsAtRead & O_NONBLOCK, 0);
}

}  // namespace
}  // namespace brinova::testing
