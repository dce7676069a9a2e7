// Appending a level: the exact bytes of the new entry, where it starts when the file ends in Ctrl-Z, names refused.
#include "LevelsFileTesting.h"

#include "levelsfile/IoErrors.h"

namespace brinova::testing {
namespace {

// The lines that complete an entry of which only the name line was there.
const std::string ZeroNumbersAndNoHolder = "0 0 0 0 00000\r\n            \r\n";
const std::string NewEntryBytes = "\xCD\xEE\xE2\xFB\xE9\r\n5 8 8 30 09999\r\n            \r\n";  // "Новый"

std::int32_t appendNew(const std::filesystem::path& file) { return AppendLevel(file, "Новый", 5, 8, 8, 30, NoRecordTime); }

// What the numbers readers make of one level: its numbers, or the error they raise.
std::string numbersAsRead(const std::filesystem::path& file, std::int32_t index)
{
    try {
        const LevelNumbers n = ReadLevel(file, index);
        return std::to_string(n.Depth) + ' ' + std::to_string(n.Rows) + ' ' + std::to_string(n.Cols) + ' '
             + std::to_string(n.MineCount) + ' ' + std::to_string(n.RecordTime);
    } catch (const IoError& e) {
        return e.what();
    }
}

TEST_F(LevelsFileTest, AppendedEntryMatchesGoldenFile)
{
    write(fixture("levels_three.txt"));
    EXPECT_EQ(appendNew(levels()), 4);
    EXPECT_EQ(contents(), fixture("levels_three_appended.txt"));
    const LevelNumbers added = ReadLevel(levels(), 4);
    EXPECT_EQ(added.Depth, 5);
    EXPECT_EQ(added.MineCount, 30);
    EXPECT_EQ(added.RecordTime, NoRecordTime);
}

TEST_F(LevelsFileTest, AppendedNamesKeepTheirSpacesAndLength)
{
    write("");
    EXPECT_EQ(AppendLevel(levels(), "Я и ты и он", 3, 3, 3, 1, NoRecordTime), 1);
    EXPECT_EQ(AppendLevel(levels(), "Двенадцать12", 100, 20, 20, 10000, NoRecordTime), 2);
    EXPECT_EQ(contents(), entry("Я и ты и он", "3 3 3 1 09999") + entry("Двенадцать12", "100 20 20 10000 09999"));
}

struct CtrlZCase {
    std::string label;
    std::string before;    // the file's bytes after levels_three.txt
    std::string expected;  // what stays of them in front of the new entry
};

void PrintTo(const CtrlZCase& c, std::ostream* os) { *os << c.label; }

class AppendAfterCtrlZ : public LevelsFileTest, public ::testing::WithParamInterface<CtrlZCase> {};

TEST_P(AppendAfterCtrlZ, CutsOnlyWithinTheLast128Bytes)
{
    const std::string golden = fixture("levels_three.txt");
    write(golden + GetParam().before);
    appendNew(levels());
    EXPECT_EQ(contents(), golden + GetParam().expected + NewEntryBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Tails, AppendAfterCtrlZ,
    ::testing::Values(CtrlZCase{"LastByte", "\x1A", ""},
                      CtrlZCase{"FirstOfSeveral", "\x1A\x1A" "junk\x1A", ""},
                      CtrlZCase{"Exactly128BytesFromTheEnd", "\x1A" + std::string(127, 'x'), ""},
                      // Out of reach the Ctrl-Z stays, and the line it starts is completed like any other.
                      CtrlZCase{"129BytesFromTheEnd", "\x1A" + std::string(128, 'x'),
                                "\x1A" + std::string(128, 'x') + "\r\n" + ZeroNumbersAndNoHolder},
                      CtrlZCase{"FarAndNear", "\x1A" + std::string(200, 'x') + "\x1Ay",
                                "\x1A" + std::string(200, 'x') + "\r\n" + ZeroNumbersAndNoHolder}),
    [](const auto& info) { return info.param.label; });

TEST_F(LevelsFileTest, CtrlZInsideAShortFileCutsThere)
{
    write("ab\x1A" "cd");
    EXPECT_EQ(appendNew(levels()), 2);
    EXPECT_EQ(contents(), "ab\r\n" + ZeroNumbersAndNoHolder + NewEntryBytes);
}

struct EndingCase {
    std::string label;
    std::string last;      // level 2's bytes as they end the file
    std::string expected;  // what stands in front of the new entry instead
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.label; }

class AppendAfterEnding : public LevelsFileTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AppendAfterEnding, StartsTheNewLevelOnItsOwnEntryAndKeepsEveryEarlierOne)
{
    const std::string first = entry("A", "3 3 3 1 09999");
    write(first + GetParam().last);
    const std::vector<std::string> namesBefore = namesOf(levels());
    std::vector<std::string> numbersBefore;
    for (std::size_t i = 1; i <= namesBefore.size(); ++i)
        numbersBefore.push_back(numbersAsRead(levels(), static_cast<std::int32_t>(i)));

    const std::int32_t added = appendNew(levels());

    EXPECT_EQ(contents(), first + GetParam().expected + NewEntryBytes);
    EXPECT_EQ(added, static_cast<std::int32_t>(namesBefore.size()) + 1);
    std::vector<std::string> namesAfter = namesBefore;
    namesAfter.push_back("Новый");
    EXPECT_EQ(namesOf(levels()), namesAfter);
    for (std::size_t i = 1; i <= numbersBefore.size(); ++i)
        EXPECT_EQ(numbersAsRead(levels(), static_cast<std::int32_t>(i)), numbersBefore[i - 1]) << "level " << i;
    EXPECT_EQ(numbersAsRead(levels(), added), "5 8 8 30 9999");
}

const std::string Second = "B\r\n4 4 4 2 00042\r\n";

INSTANTIATE_TEST_SUITE_P(
    Endings, AppendAfterEnding,
    ::testing::Values(
        EndingCase{"CrLf", Second + "Ivan        \r\n", Second + "Ivan        \r\n"},
        EndingCase{"NoLineEnd", Second + "Ivan        ", Second + "Ivan        \r\n"},
        EndingCase{"LoneCr", Second + "Ivan        \r", Second + "Ivan        \r\n"},
        EndingCase{"CtrlZInsideTheLastLine", Second + "Ivan\x1A       \r\n", Second + "Ivan\r\n"},
        EndingCase{"CtrlZAfterTheLastCrLf", Second + "Ivan        \r\n\x1A", Second + "Ivan        \r\n"},
        // The time field as the readers see it ("00") stays; the holder cut off is filled in.
        EndingCase{"CtrlZInsideTheTimeField", "B\r\n4 4 4 2 00\x1A" "042\r\nIvan        \r\n",
                   "B\r\n4 4 4 2 00\r\n            \r\n"},
        EndingCase{"NoHolderLine", Second, Second + "            \r\n"},
        EndingCase{"NameLineOnly", "B\r\n", "B\r\n" + ZeroNumbersAndNoHolder},
        EndingCase{"NameWithoutLineEnd", "B", "B\r\n" + ZeroNumbersAndNoHolder},
        EndingCase{"StrayLfAfterTheLastEntry", Second + "Ivan        \r\n\n",
                   Second + "Ivan        \r\n\n\r\n" + ZeroNumbersAndNoHolder},
        EndingCase{"NothingAfterTheFirstLevel", "", ""}),
    [](const auto& info) { return info.param.label; });

struct RefusedName {
    std::string label;
    std::string text;
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.label; }

class RefusedNames : public LevelsFileTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNames, LeaveTheFileUntouched)
{
    const std::string golden = fixture("levels_three.txt");
    write(golden);
    EXPECT_THROW(AppendLevel(levels(), GetParam().text, 3, 3, 3, 1, NoRecordTime), std::invalid_argument);
    EXPECT_THROW(SaveRecord(levels(), 1, 7, GetParam().text), std::invalid_argument);
    EXPECT_EQ(contents(), golden);
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedNames,
                         ::testing::Values(RefusedName{"Thirteen", "Тринадцать 13"},
                                           RefusedName{"Emoji", "a\xF0\x9F\x98\x80"}, RefusedName{"Tab", "a\tb"},
                                           RefusedName{"Cr", "a\rb"}, RefusedName{"CtrlZ", "\x1A"},
                                           RefusedName{"Kanji", "日本"}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace brinova::testing
