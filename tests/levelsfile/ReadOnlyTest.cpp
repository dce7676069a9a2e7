// A real read-only levels file, written to by a user the file mode stops (as root the test drops to "nobody").
#include "LevelsFileTesting.h"

#include "levelsfile/IoErrors.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brinova::testing {
namespace {

constexpr uid_t Nobody = 65534;
constexpr int CannotSwitchUser = 77;

// 0 when reading works and both writers are refused with "File access denied";
// otherwise a number saying which step went wrong. Plain codes: it may run in a child.
int tryToWrite(const std::filesystem::path& file)
{
    try {
        if (ReadLevel(file, 1).Depth != 3)
            return 1;
    } catch (...) {
        return 2;
    }
    const std::function<void()> writers[] = {
        [&] { AppendLevel(file, "Новый", 5, 8, 8, 30, NoRecordTime); },
        [&] { SaveRecord(file, 1, 7, "Ann"); },
    };
    int step = 10;
    for (const auto& writer : writers) {
        try {
            writer();
            return step;
        } catch (const IoError& e) {
            if (e.code() != FileAccessDenied || std::string(e.what()) != "File access denied")
                return step + 1;
        } catch (...) {
            return step + 2;
        }
        step += 10;
    }
    return 0;
}

TEST_F(LevelsFileTest, ReadOnlyFileIsReadButNeverWritten)
{
    const std::string golden = fixture("levels_three.txt");
    write(golden);
    ASSERT_EQ(chmod(levels().c_str(), 0444), 0);
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);

    if (geteuid() != 0) {
        EXPECT_EQ(tryToWrite(levels()), 0);
    } else {
        // Root writes whatever the mode says, so the attempt runs as an ordinary user.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0
                || setresuid(Nobody, Nobody, Nobody) != 0)
                _exit(CannotSwitchUser);
            _exit(tryToWrite(levels()));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == CannotSwitchUser)
            GTEST_SKIP() << "running as root and cannot become an ordinary user";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(contents(), golden);
}

}  // namespace
}  // namespace brinova::testing
