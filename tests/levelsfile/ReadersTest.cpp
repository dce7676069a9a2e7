// The text readers: names, records table rows and one level's numbers, read as forgivingly as the file has always been.
#include "LevelsFileTesting.h"

#include "levelsfile/IoErrors.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

namespace brinova::testing {
namespace {

// Twelve blanks: the holder expected where a level's holder line is blank. Twelve bytes is also
// all that a name or holder keeps, as the long-lines case shows.
const std::string Blank12(12, ' ');

// One file's bytes and what every reader should make of them. A case with no rows is a file in
// which no reader finds a level.
struct ReadCase {
    std::string label;
    std::string bytes;
    std::vector<RecordRow> rows;        // also gives the names, in order
    std::vector<LevelNumbers> numbers;  // of levels 1, 2, ...
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }

// The cases show the reading rules. CR LF or a lone CR ends a line, and a lone LF is just text. A
// Ctrl-Z (0x1A) ends the file wherever it stands. A line that is present but empty still counts,
// so "TrailingEmptyLine" has a second level of zeros.
std::vector<ReadCase> readCases()
{
    // Built with the suite's entry helper. As the expected rows show, an entry given no holder
    // gets a holder line of twelve blanks.
    const std::string first = entry("Первый", "3 3 3 1 09999");
    const std::string second = entry("Второй", "4 5 6 7 00042", "Ann");
    return {
        {"Golden", fixture("levels_three.txt"),
         {{"Первый", 9999, Blank12}, {"Я и ты и он", 42, "Мария       "}, {"Третий", 9999, Blank12}},
         {{3, 3, 3, 1, 9999}, {5, 10, 10, 20, 42}, {4, 9, 9, 15, 9999}}},
        {"SeveralBlanksAndLeadingZeros",
         "a\r\n003   04\t\t05  006 00042\r\nh\r\nb\r\n 7 8 9 10 00001 \r\nx\r\n",
         {{"a", 42, "h"}, {"b", 1, "x"}},
         {{3, 4, 5, 6, 42}, {7, 8, 9, 10, 1}}},
        {"TrailingEmptyLine", first + "\r\n",
         {{"Первый", 9999, Blank12}, {"", 0, ""}},
         {{3, 3, 3, 1, 9999}, {0, 0, 0, 0, 0}}},
        {"CtrlZBetweenEntries", first + "\x1A" + second, {{"Первый", 9999, Blank12}}, {{3, 3, 3, 1, 9999}}},
        {"CtrlZInsideName", "Ab\x1A" "cd\r\n1 2 3 4 00005\r\nh\r\n", {{"Ab", 0, ""}}, {{0, 0, 0, 0, 0}}},
        {"CtrlZInsideNumber", "A\r\n1 2 3 4 00\x1A" "005\r\nh\r\n", {{"A", 0, ""}}, {{1, 2, 3, 4, 0}}},
        {"LoneLfIsText", "A\nB\r\n1 2 3 4 00005\r\nh\nx\r\n", {{"A\nB", 5, "h\nx"}}, {{1, 2, 3, 4, 5}}},
        {"LfOnlyMakesOneLine", "A\n3 3 3 1 09999\n            \n", {{"A\n3 3 3 1 09", 0, ""}}, {{0, 0, 0, 0, 0}}},
        // Only a name's worth of a line is kept, and leading zeros never make a number too long.
        {"LongLinesKeepTheirFirstTwelveBytes",
         std::string(5000, 'n') + "\r\n3 3 3 " + std::string(300, '0') + "1 09999\r\n" + std::string(5000, 'h') + "\r\n",
         {{std::string(12, 'n'), 9999, std::string(12, 'h')}}, {{3, 3, 3, 1, 9999}}},
        {"NulBytesAreOneLongLine", std::string(10000, '\0'), {{std::string(12, '\0'), 0, ""}}, {{0, 0, 0, 0, 0}}},
        {"CrWithoutLf", "A\r3 3 3 1 00010\rB\r", {{"A", 10, "B"}}, {{3, 3, 3, 1, 10}}},
        {"NoFinalLineEnd", "A\r\n3 3 3 1 09999\r\nBob", {{"A", 9999, "Bob"}}, {{3, 3, 3, 1, 9999}}},
        {"EmptyFile", "", {}, {}},
        {"UndefinedByteReadsAsReplacement", "x\x98y\r\n1 1 1 1 00001\r\n\x98\r\n", {{"x\uFFFDy", 1, "\uFFFD"}},
         {{1, 1, 1, 1, 1}}},
    };
}

class Readers : public LevelsFileTest, public ::testing::WithParamInterface<ReadCase> {};

// Each case is checked against all three readers, then against one level past the last. Finally
// the bytes are compared, to show that nothing was written.
TEST_P(Readers, ReadNamesRowsAndLevels)
{
    const ReadCase& c = GetParam();
    write(c.bytes);

    // The names come from the expected rows, so the names reader and the rows reader must agree on
    // how many levels there are.
    std::vector<std::string> expectedNames;
    for (const RecordRow& row : c.rows)
        expectedNames.push_back(row.name);
    EXPECT_EQ(namesOf(levels()), expectedNames);

    const std::vector<RecordRow> rows = rowsOf(levels());
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rows[i].name, c.rows[i].name);
        EXPECT_EQ(rows[i].recordTime, c.rows[i].recordTime);
        EXPECT_EQ(rows[i].holder, c.rows[i].holder);
    }

    std::vector<LevelNumbers> expected = c.numbers;
    expected.push_back({});  // one past the last level reads zeros without an error
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Levels are numbered from 1, so index i asks for level i + 1.
        const LevelNumbers got = ReadLevel(levels(), static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(got.Depth, expected[i].Depth);
        EXPECT_EQ(got.Rows, expected[i].Rows);
        EXPECT_EQ(got.Cols, expected[i].Cols);
        EXPECT_EQ(got.MineCount, expected[i].MineCount);
        EXPECT_EQ(got.RecordTime, expected[i].RecordTime);
    }
    EXPECT_EQ(contents(), c.bytes) << "readers never write";
}

INSTANTIATE_TEST_SUITE_P(Files, Readers, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return info.param.label; });

// Indexes up to the largest int32 value must give zeros with no error, however far past the three
// levels they point.
TEST_F(LevelsFileTest, LevelFarBeyondTheEndReadsZerosAtOnce)
{
    write(fixture("levels_three.txt"));
    for (const std::int32_t index : {4, 1000, 2147483647}) {
        const LevelNumbers got = ReadLevel(levels(), index);
        EXPECT_EQ(got.Depth + got.Rows + got.Cols + got.MineCount + got.RecordTime, 0) << index;
    }
}

struct DamagedLine {
    std::string label;
    std::string numbers;
};

void PrintTo(const DamagedLine& c, std::ostream* os) { *os << c.label; }

class DamagedNumbers : public LevelsFileTest, public ::testing::WithParamInterface<DamagedLine> {};

// The names reader never parses numbers and level 1 still reads. So the damage fails only the
// readers that must convert level 2's numbers.
TEST_P(DamagedNumbers, AreInvalidNumericInputForNumberReadersOnly)
{
    const std::string good = entry("Первый", "3 3 3 1 09999");
    write(good + entry("Второй", GetParam().numbers));

    EXPECT_THAT(namesOf(levels()), ::testing::ElementsAre("Первый", "Второй")) << "names never convert numbers";
    EXPECT_EQ(ReadLevel(levels(), 1).MineCount, 1);

    std::vector<std::string> handedOver;
    try {
        ReadRecordRows(levels(), [&](const RecordRow& row) { handedOver.push_back(row.name); });
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), InvalidNumericInput);
        // The player is told which level and which line of the file to mend.
        EXPECT_STREQ(e.what(), "Invalid numeric input: уровень 2, строка 5");
    }
    EXPECT_THAT(handedOver, ::testing::ElementsAre("Первый")) << "rows before the damage stay handed over";

    try {
        ReadLevel(levels(), 2);
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), InvalidNumericInput);
        EXPECT_STREQ(e.what(), "Invalid numeric input: уровень 2, строка 5");
    }
}

// Each line stands in for level 2's numbers. An int32 overflow or seventy digits are refused,
// while a readers case above accepts 300 leading zeros, so length alone is not what is checked.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedNumbers,
    ::testing::Values(DamagedLine{"Letter", "3 x 3 1 09999"}, DamagedLine{"LetterAfterDigits", "3 3 3 1 0999x"},
                      DamagedLine{"Overflow", "3 3 3 1 99999999999"}, DamagedLine{"LoneMinus", "3 - 3 1 09999"},
                      DamagedLine{"Comma", "3 3,5 3 1 09999"}, DamagedLine{"TwoSigns", "3 3 3 1 +-5"},
                      DamagedLine{"Hexadecimal", "3 3 3 0x1 09999"},
                      DamagedLine{"SeventyDigits", "3 3 3 1 " + std::string(70, '1')},
                      DamagedLine{"SeventyLetters", "3 3 3 1 " + std::string(70, 'x')}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace brinova::testing

namespace brinova::testing {
namespace {

// A hole of a sparse file reads as the zero bytes it stands for, however the pass goes over it.
TEST_F(LevelsFileTest, HolesOfASparseFileReadAsZeroBytes)
{
    // start ends in the middle of level 2's holder ("Iv"), and last picks it up at HoleEnd ("an"),
    // so that holder line spans the hole.
    const std::string start = entry("L1", "3 3 3 1 09999") + "L2\r\n3 10 10 10 09999\r\nIv";
    const std::string last = "an\r\nLast\r\n3 4 4 2 09999\r\n            \r\n";
    // 64 << 20 is 64 MiB, the offset where the written tail begins.
    constexpr off_t HoleEnd = 64 << 20;
    {
        const int fd = ::open(levels().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
        // Writing at HoleEnd without filling the bytes in between leaves them as a hole that reads
        // as zeros.
        ASSERT_EQ(::pwrite(fd, last.data(), last.size(), HoleEnd), static_cast<ssize_t>(last.size()));
        ::close(fd);
    }
    EXPECT_THAT(namesOf(levels()), ::testing::ElementsAre("L1", "L2", "Last"));
    std::vector<RecordRow> lineByLine;
    // The line-by-line reader must see the same holders as the whole-file pass, zero bytes
    // included.
    ReadRecordRowsLineByLine(levels(), [&](const RecordRow& row) { lineByLine.push_back(row); });
    const std::vector<RecordRow> rows = rowsOf(levels());
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(lineByLine.size(), 3u);
    // The holder keeps its first twelve bytes: "Iv" and ten zero bytes from the hole.
    EXPECT_EQ(rows[1].holder, std::string("Iv") + std::string(10, '\0'));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].holder, lineByLine[i].holder) << i;
    EXPECT_EQ(ReadLevel(levels(), 3).MineCount, 2);

    // The record and the new level land after the hole, at their places.
    EXPECT_TRUE(SaveRecord(levels(), 3, 7, "Ann").saved);
    // The appended level is numbered 4, after the three levels before and around the hole.
    EXPECT_EQ(AppendLevel(levels(), "New", 3, 3, 3, 1, NoRecordTime), 4);
    const std::string tail = "an\r\nLast\r\n3 4 4 2 00007\r\nAnn         \r\n" + entry("New", "3 3 3 1 09999");
    // The size shows that nothing before HoleEnd moved: the tail starts exactly there.
    ASSERT_EQ(std::filesystem::file_size(levels()), static_cast<std::uintmax_t>(HoleEnd) + tail.size());
    std::ifstream in(levels(), std::ios::binary);
    in.seekg(HoleEnd);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), tail);
}

}  // namespace
}  // namespace brinova::testing
