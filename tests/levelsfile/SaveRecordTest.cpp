// The in-place record update: the 19 bytes it may change, the layout it insists on, and files it leaves alone.
#include "LevelsFileTesting.h"

#include <gmock/gmock.h>

#include "levelsfile/IoErrors.h"

namespace brinova::testing {
namespace {

// Offsets at which two files of equal length differ.
std::vector<std::size_t> differences(const std::string& a, const std::string& b)
{
    // Only the common length is compared. A change in length is caught by the full comparison with
    // the golden file.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            at.push_back(i);
    return at;
}

TEST_F(LevelsFileTest, RecordMatchesGoldenFile)
{
    const std::string before = fixture("levels_three.txt");
    write(before);
    SaveRecord(levels(), 3, 7, "Ann");
    const std::string after = contents();
    EXPECT_EQ(after, fixture("levels_three_record3.txt"));

    // timeAt is where level 3's five-digit time starts. The code finds level 3's numbers line,
    // steps past the CR LF, then finds the time followed by the blank holder.
    const std::size_t timeAt = before.find("09999\r\n            \r\n", before.find("\r\n4 9 9 15 ") + 2);
    // The 19 bytes are the five digits, the CR LF and the twelve holder bytes (5 + 2 + 12). No
    // change may fall outside them.
    for (const std::size_t at : differences(before, after)) {
        EXPECT_GE(at, timeAt);
        EXPECT_LT(at, timeAt + 19);
    }
}

TEST_F(LevelsFileTest, NameWithSpacesDoesNotMoveTheRecord)
{
    // Level 2's name holds four spaces: only CRs may be counted to pass it.
    write(fixture("levels_three.txt"));
    // 41 beats level 2's stored 42, so the record is saved.
    SaveRecord(levels(), 2, 41, "Пётр");
    const std::vector<RecordRow> rows = rowsOf(levels());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "Я и ты и он");
    EXPECT_EQ(rows[1].recordTime, 41);
    // The holder is padded with spaces to twelve characters.
    EXPECT_EQ(rows[1].holder, "Пётр        ");
    // The neighbouring levels keep their blank holder and their unset time.
    EXPECT_EQ(rows[0].holder, std::string(12, ' '));
    EXPECT_EQ(rows[2].recordTime, NoRecordTime);
    EXPECT_EQ(ReadLevel(levels(), 2).Rows, 10);
}

struct TimeCase {
    std::int32_t seconds;
    std::string stored;  // the time field before
    std::string field;   // and after
    bool saved;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " over " << c.stored; }

class RecordTimes : public LevelsFileTest, public ::testing::WithParamInterface<TimeCase> {};

// A time is written only when it is strictly below the stored one. Otherwise the result reports
// the stored time and holder, and the file keeps them.
TEST_P(RecordTimes, AreFiveDigitsAndWrittenOnlyWhenTheyBeatTheStoredOne)
{
    const TimeCase& c = GetParam();
    write("A\r\n3 3 3 1 " + c.stored + "\r\nOld holder  \r\n");
    // "Twelve chars" is exactly twelve characters, so it fills the holder with no padding.
    const RecordSave result = SaveRecord(levels(), 1, c.seconds, "Twelve chars");
    EXPECT_EQ(result.saved, c.saved);
    EXPECT_EQ(result.recordTime, std::stoi(c.field));
    EXPECT_EQ(result.holder, c.saved ? "Twelve chars" : "Old holder  ");
    EXPECT_EQ(contents(), "A\r\n3 3 3 1 " + c.field + "\r\n" + result.holder + "\r\n");
}

// 99998 over 99999 is saved. 123456 does not fit five digits and does not beat 99999, so it is not
// saved.
INSTANTIATE_TEST_SUITE_P(Seconds, RecordTimes,
                         ::testing::Values(TimeCase{0, "09999", "00000", true}, TimeCase{7, "09999", "00007", true},
                                           TimeCase{9998, "09999", "09998", true},
                                           TimeCase{99998, "99999", "99998", true},
                                           TimeCase{9999, "09999", "09999", false},  // a tie keeps the holder
                                           TimeCase{8, "00001", "00001", false},
                                           TimeCase{123456, "99999", "99999", false}));

struct BadLayoutCase {
    std::string label;
    std::string bytes;
    std::int32_t level;
    int code;
};

void PrintTo(const BadLayoutCase& c, std::ostream* os) { *os << c.label; }

class BadLayouts : public LevelsFileTest, public ::testing::WithParamInterface<BadLayoutCase> {};

// SaveRecord must throw before it writes, so every refused layout leaves the file unchanged byte
// for byte.
TEST_P(BadLayouts, AreRefusedWithoutChangingAByte)
{
    const BadLayoutCase& c = GetParam();
    write(c.bytes);
    try {
        SaveRecord(levels(), c.level, 7, "Ann");
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), c.code);
        // ReadBeyondEnd carries a fixed message, while a damaged layout names the level.
        if (c.code == ReadBeyondEnd)
            EXPECT_STREQ(e.what(), "Read beyond end of file");
        else
            EXPECT_EQ(std::string(e.what()), "Файл Levels.txt повреждён: запись рекорда уровня "
                                                 + std::to_string(c.level) + " не на своём месте");
    }
    EXPECT_EQ(contents(), c.bytes);
}

const std::string Good = "A\r\n3 3 3 1 09999\r\n            \r\n";

// FourDigitTime and SixDigitTime keep the same 19 bytes after the numbers (4+2+13 and 6+2+11), so
// the layout itself is checked, not just the length. TooFewSpacesOnLastLevel runs off the end of
// the file looking for a fourth space. FourthSpaceOnTheNextLine finds one on a later line and is
// reported as damaged.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLayouts,
    ::testing::Values(
        BadLayoutCase{"TooFewSpacesOnLastLevel", Good + "B\r\n3 3 3 09999\r\nBob\r\n", 2, ReadBeyondEnd},
        BadLayoutCase{"LevelBeyondTheLast", Good, 2, ReadBeyondEnd},
        BadLayoutCase{"EmptyFile", "", 1, ReadBeyondEnd},
        BadLayoutCase{"FileEndsInsideTheRecord", "A\r\n3 3 3 1 09999\r\n    ", 1, ReadBeyondEnd},
        BadLayoutCase{"NoFinalLineEnd", "A\r\n3 3 3 1 09999\r\n            ", 1, ReadBeyondEnd},
        BadLayoutCase{"FourDigitTime", "A\r\n3 3 3 1 0999\r\n             \r\n", 1, DamagedRecord},
        BadLayoutCase{"SixDigitTime", "A\r\n3 3 3 1 009999\r\n           \r\n", 1, DamagedRecord},
        BadLayoutCase{"LetterInTime", "A\r\n3 3 3 1 0999x\r\n            \r\n", 1, DamagedRecord},
        BadLayoutCase{"TimeWithoutLf", "A\r\n3 3 3 1 09999\r             \r\n", 1, DamagedRecord},
        BadLayoutCase{"ShortHolder", "A\r\n3 3 3 1 09999\r\nBob\r\nB\r\n3 3 3 1 09999\r\n            \r\n", 1,
                      DamagedRecord},
        BadLayoutCase{"LongHolder", "A\r\n3 3 3 1 09999\r\n             \r\n", 1, DamagedRecord},
        BadLayoutCase{"LfInsideHolder", "A\r\n3 3 3 1 09999\r\n     \n      \r\n", 1, DamagedRecord},
        BadLayoutCase{"FourthSpaceOnTheNextLine", Good + "B\r\n3 3 3 09999\r\n1 2 3 4 567\r\n    12345\r\nabcdefghijkl\r\n",
                      2, DamagedRecord},
        BadLayoutCase{"LevelZero", "a b c d 09999\r\n            \r\n", 0, DamagedRecord},
        BadLayoutCase{"BlankBeforeFirstNumber", "A\r\n 3 3 3 1 09999\r\n            \r\n", 1, DamagedRecord}),
    [](const auto& info) { return info.param.label; });

// Even where the level's own lines end in CR LF: a file of foreign line ends is never written into.
TEST_F(LevelsFileTest, RecordIsNeverWrittenIntoAFileOfForeignLineEnds)
{
    // Level 1 is well formed, while level 2's lines end in a lone LF.
    const std::string bytes = Good + "B\n3 3 3 1 09999\n            \n";
    write(bytes);
    try {
        SaveRecord(levels(), 1, 7, "Ann");
        ADD_FAILURE() << "written";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), ForeignLineEnds);
        EXPECT_THAT(e.what(), ::testing::StartsWith("Строка 4 файла Levels.txt кончается не на CR LF, а на один LF"));
    }
    EXPECT_EQ(contents(), bytes);
}

}  // namespace
}  // namespace brinova::testing
