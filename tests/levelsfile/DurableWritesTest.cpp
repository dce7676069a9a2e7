// Writes that tell the truth: every call failing at every step of an append and a record save leaves the old file or the new one, and the error says which; interrupted calls are made again.
#include "LevelsFileTesting.h"

#include "levelsfile/IoErrors.h"
#include "levelsfile/ScanCache.h"

#include <cstring>

namespace brinova::testing {
namespace {

using Call = FaultyFileSystem::Call;

const char* nameOf(Call call)
{
    static const char* const names[] = {"open", "fstat", "fcntl", "flock", "pread", "pwrite", "lseek", "ftruncate",
                                        "fsync", "close"};
    return names[static_cast<int>(call)];
}

struct Write {
    std::string name;
    std::function<void(const std::filesystem::path&, FileSystem&)> run;
    std::string after;  // the fixture the file is afterwards
};

const std::vector<Write>& writes()
{
    static const std::vector<Write> all = {
        {"AppendLevel", [](const auto& f, auto& fs) { AppendLevel(f, "Новый", 5, 8, 8, 30, NoRecordTime, fs); },
         "levels_three_appended.txt"},
        {"SaveRecord", [](const auto& f, auto& fs) { SaveRecord(f, 3, 7, "Ann", fs); }, "levels_three_record3.txt"},
    };
    return all;
}

class DurableWrites : public LevelsFileTest {
protected:
    void SetUp() override
    {
        LevelsFileTest::SetUp();
        m_old = fixture("levels_three.txt");
    }

    // Runs `write` from the old file through `fs` and checks what the player is told
    // against what the file holds: success only with the new file, a known failure
    // only with the old one; after an unknown outcome the next try, on a disk that
    // works again, ends with the new file (the level added once).
    void expectOldOrNew(const Write& write, FaultyFileSystem& fs)
    {
        const std::string expected = fixture(write.after);
        this->write(m_old);
        forgetKeptScan();
        try {
            write.run(levels(), fs);
            EXPECT_EQ(contents(), expected) << "told it succeeded, but the file is not the new one";
        } catch (const IoError& e) {
            if (!e.outcomeUnknown()) {
                EXPECT_EQ(contents(), m_old) << "told it failed (" << e.what() << "), but the file changed";
            } else {
                fs.heal();
                write.run(levels(), fs);
                EXPECT_EQ(contents(), expected) << "the next try after an unknown outcome";
            }
        }
        EXPECT_TRUE(fs.openFiles().empty());
    }

    std::string m_old;
};

// Each call of a healthy run made to fail in turn, once (a passing fault) and from
// then on (a disk that has gone bad).
TEST_F(DurableWrites, EveryCallFailingAtEveryStepLeavesTheOldFileOrTheNewAndSaysWhich)
{
    for (const Write& write : writes()) {
        this->write(m_old);
        forgetKeptScan();
        FaultyFileSystem counting;
        write.run(levels(), counting);
        ASSERT_EQ(contents(), fixture(write.after));
        for (const Call call : FaultyFileSystem::AllCalls) {
            for (int nth = 1; nth <= counting.calls(call); ++nth) {
                for (const int times : {1, FaultyFileSystem::Always}) {
                    SCOPED_TRACE(write.name + ": " + nameOf(call) + " #" + std::to_string(nth)
                                 + (times == 1 ? " once" : " from then on"));
                    FaultyFileSystem fs;
                    fs.failOn(call, EIO, nth, times);
                    expectOldOrNew(write, fs);
                }
            }
        }
    }
}

struct DoubleFault {
    std::string label;
    std::string routine;
    std::function<void(FaultyFileSystem&)> arrange;
    int code;
    std::string text;
    // What the file holds after the failure, before the next try.
    std::function<std::string(const std::string& old)> between;
};

void PrintTo(const DoubleFault& f, std::ostream* os) { *os << f.label; }

class UnknownOutcomes : public DurableWrites, public ::testing::WithParamInterface<DoubleFault> {
protected:
    // The old file, and the case's faults arranged on `fs`; returns the case's write.
    const Write& arrange(FaultyFileSystem& fs)
    {
        const DoubleFault& f = GetParam();
        this->write(m_old);
        forgetKeptScan();
        f.arrange(fs);
        return *std::find_if(writes().begin(), writes().end(), [&](const Write& w) { return w.name == f.routine; });
    }
};

// The write fails and so does putting the old bytes back: the error says no one can
// tell, and the next try finds what is there and finishes without writing twice.
TEST_P(UnknownOutcomes, AreSaidAndSettledByTheNextTry)
{
    const DoubleFault& f = GetParam();
    FaultyFileSystem fs;
    const Write& write = arrange(fs);
    try {
        write.run(levels(), fs);
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_TRUE(e.outcomeUnknown());
        EXPECT_EQ(e.code(), f.code);
        EXPECT_EQ(std::string(e.what()), f.text);
    }
    EXPECT_EQ(contents(), f.between(m_old));
    fs.heal();
    write.run(levels(), fs);
    EXPECT_EQ(contents(), fixture(write.after));
    EXPECT_TRUE(fs.openFiles().empty());
}

const std::string NewEntry = "\xCD\xEE\xE2\xFB\xE9\r\n5 8 8 30 09999\r\n            \r\n";  // "Новый"

INSTANTIATE_TEST_SUITE_P(
    Faults, UnknownOutcomes,
    ::testing::Values(
        // The level is in the file: a second press must not add it again.
        DoubleFault{"AppendSyncAndTruncateFail", "AppendLevel",
                    [](FaultyFileSystem& fs) {
                        fs.failOn(Call::Fsync, EIO);
                        fs.failOn(Call::Ftruncate, EIO);
                    },
                    EIO, "I/O error 5 (Input/output error)", [](const std::string& old) { return old + NewEntry; }},
        // A part of the entry is in the file: the next try puts the whole entry in its place.
        DoubleFault{"AppendWriteStopsShortAndTruncateFails", "AppendLevel",
                    [](FaultyFileSystem& fs) {
                        fs.failOn(Call::Pwrite, ENOSPC, 2);
                        fs.failOn(Call::Ftruncate, EIO);
                        fs.writeAtMost(10);
                    },
                    DiskFull, "Disk full", [](const std::string& old) { return old + NewEntry.substr(0, 10); }},
        // The record is in the file: the next OK finds it there.
        DoubleFault{"SaveSyncAndUndoFail", "SaveRecord",
                    [](FaultyFileSystem& fs) {
                        fs.failOn(Call::Fsync, EIO);
                        fs.failOn(Call::Pwrite, EIO, 2);
                    },
                    EIO, "I/O error 5 (Input/output error)", [](const std::string&) { return fixture("levels_three_record3.txt"); }}),
    [](const auto& info) { return info.param.label; });

// An unsure write read back may stand only in memory (a failed sync can leave its pages
// clean and the disk without them): the next try counts it done only once a sync of its
// own says it is on the disk, and while that fails the outcome stays unknown.
TEST_P(UnknownOutcomes, AWriteFoundInTheFileCountsOnlyOnceSynced)
{
    FaultyFileSystem fs;
    const Write& write = arrange(fs);
    EXPECT_THROW(write.run(levels(), fs), IoError);
    fs.heal();
    fs.failOn(Call::Fsync, EIO, fs.calls(Call::Fsync) + 1);
    try {
        write.run(levels(), fs);
        // A short write left no whole entry: the next try writes it anew, and its sync fails.
        ADD_FAILURE() << "told it succeeded without a sync";
    } catch (const IoError& e) {
        EXPECT_TRUE(e.outcomeUnknown() || contents() == m_old) << e.what();
    }
    fs.heal();
    const int syncsBefore = fs.calls(Call::Fsync);
    write.run(levels(), fs);
    EXPECT_EQ(contents(), fixture(write.after)) << "added or saved once";
    EXPECT_GT(fs.calls(Call::Fsync), syncsBefore);
    EXPECT_TRUE(fs.openFiles().empty());
}

TEST_F(DurableWrites, ACloseThatFailsAfterTheSyncIsNoFailure)
{
    for (const Write& write : writes()) {
        SCOPED_TRACE(write.name);
        this->write(m_old);
        FaultyFileSystem fs;
        fs.failOn(Call::Close, EIO);
        EXPECT_NO_THROW(write.run(levels(), fs));
        EXPECT_EQ(contents(), fixture(write.after));
        EXPECT_TRUE(fs.openFiles().empty());
    }
}

// A signal interrupting any call at any step is never the player's business.
TEST_F(DurableWrites, InterruptedCallsAreMadeAgain)
{
    const std::vector<Write> readers = {
        {"ReadLevelNames", [](const auto& f, auto& fs) { EXPECT_EQ(namesOf(f, fs).size(), 3u); }, "levels_three.txt"},
        {"ReadLevel", [](const auto& f, auto& fs) { EXPECT_EQ(ReadLevel(f, 2, fs).Rows, 10); }, "levels_three.txt"},
    };
    std::vector<Write> all = writes();
    all.insert(all.end(), readers.begin(), readers.end());
    for (const Write& routine : all) {
        this->write(m_old);
        forgetKeptScan();
        FaultyFileSystem counting;
        routine.run(levels(), counting);
        for (const Call call : FaultyFileSystem::AllCalls) {
            for (int nth = 1; nth <= counting.calls(call); ++nth) {
                SCOPED_TRACE(routine.name + ": " + nameOf(call) + " #" + std::to_string(nth));
                this->write(m_old);
                forgetKeptScan();
                FaultyFileSystem fs;
                fs.failOn(call, EINTR, nth, 1);
                EXPECT_NO_THROW(routine.run(levels(), fs));
                EXPECT_EQ(contents(), fixture(routine.after));
                EXPECT_TRUE(fs.openFiles().empty());
            }
        }
    }
}

}  // namespace
}  // namespace brinova::testing
