// Appending a level: the exact bytes of the new entry, the file endings after which nothing is written, names refused.
#include "LevelsFileTesting.h"

#include "levelsfile/IoErrors.h"

#include <gmock/gmock.h>

#include <optional>

namespace brinova::testing {
namespace {

const std::string NewEntryBytes = "\xCD\xEE\xE2\xFB\xE9\r\n5 8 8 30 09999\r\n            \r\n";  // "Новый"

// Returns the index AppendLevel gives the new level, counted from 1.
std::int32_t appendNew(const std::filesystem::path& file) { return AppendLevel(file, "Новый", 5, 8, 8, 30, NoRecordTime); }

// What the numbers readers make of one level: its numbers, or the error they raise.
std::string numbersAsRead(const std::filesystem::path& file, std::int32_t index)
{
    // Folding both numbers and error texts into one string lets a test compare every old level
    // before and after an append, failing ones included.
    try {
        const LevelNumbers n = ReadLevel(file, index);
        // RecordTime is printed unpadded, so a level without a record reads as 9999 here, not
        // 09999 as in the file.
        return std::to_string(n.Depth) + ' ' + std::to_string(n.Rows) + ' ' + std::to_string(n.Cols) + ' '
             + std::to_string(n.MineCount) + ' ' + std::to_string(n.RecordTime);
    } catch (const IoError& e) {
        return e.what();
    }
}

TEST_F(LevelsFileTest, AppendedEntryMatchesGoldenFile)
{
    write(fixture("levels_three.txt"));
    // The fixture holds three levels, so the new one is number 4.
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
    // On an empty file the first append is level 1 and the second is level 2.
    EXPECT_EQ(AppendLevel(levels(), "Я и ты и он", 3, 3, 3, 1, NoRecordTime), 1);
    EXPECT_EQ(AppendLevel(levels(), "Двенадцать12", 100, 20, 20, 10000, NoRecordTime), 2);
    EXPECT_EQ(contents(), entry("Я и ты и он", "3 3 3 1 09999") + entry("Двенадцать12", "100 20 20 10000 09999"));
}

struct EndingCase {
    std::string label;
    std::string last;  // the bytes that end the file after level 1
    // What stands in front of the new entry instead; empty when nothing may be written.
    std::optional<std::string> expected;
    // When refused: the error's code and the words that name the line.
    int code = 0;
    // Left empty in accepted cases, where code and names are never read.
    std::string names = "";
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.label; }

class AppendAfterEnding : public LevelsFileTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AppendAfterEnding, PutsTheNewLevelOnItsOwnEntryOrWritesNothingAndSaysWhy)
{
    const EndingCase& c = GetParam();
    // Level 1 is always a whole, well-formed entry, so each case varies only the bytes after it.
    const std::string first = entry("A", "3 3 3 1 09999");
    write(first + c.last);
    // Names and numbers are taken with the same readers before the append, so the append is proven
    // to leave every earlier level reading as it did.
    const std::vector<std::string> namesBefore = namesOf(levels());
    std::vector<std::string> numbersBefore;
    for (std::size_t i = 1; i <= namesBefore.size(); ++i)
        numbersBefore.push_back(numbersAsRead(levels(), static_cast<std::int32_t>(i)));

    // A nullopt expectation marks a refused ending: the append must throw IoError with the case's
    // code and line words, and the file must keep every byte.
    if (!c.expected) {
        try {
            appendNew(levels());
            // Reached only when the append returns without throwing.
            ADD_FAILURE() << "appended";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.names));
        }
        EXPECT_EQ(contents(), first + c.last) << "not a byte changed, none removed";
        return;
    }
    const std::int32_t added = appendNew(levels());

    EXPECT_EQ(contents(), first + *c.expected + NewEntryBytes);
    // The new index is one past the level count read before, whatever the ending was.
    EXPECT_EQ(added, static_cast<std::int32_t>(namesBefore.size()) + 1);
    std::vector<std::string> namesAfter = namesBefore;
    namesAfter.push_back("Новый");
    // The old names plus the new one, and nothing else, so a kept trailing line must not have
    // turned into an extra level.
    EXPECT_EQ(namesOf(levels()), namesAfter);
    for (std::size_t i = 1; i <= numbersBefore.size(); ++i)
        EXPECT_EQ(numbersAsRead(levels(), static_cast<std::int32_t>(i)), numbersBefore[i - 1]) << "level " << i;
    EXPECT_EQ(numbersAsRead(levels(), added), "5 8 8 30 9999");
}

// A complete second level; cases add a holder line after it, padded to twelve characters.
const std::string Second = "B\r\n4 4 4 2 00042\r\n";

INSTANTIATE_TEST_SUITE_P(
    Endings, AppendAfterEnding,
    ::testing::Values(
        EndingCase{"CrLf", Second + "Ivan        \r\n", Second + "Ivan        \r\n"},
        EndingCase{"NoLineEnd", Second + "Ivan        ", Second + "Ivan        \r\n"},
        EndingCase{"NothingAfterTheFirstLevel", "", ""},
        // Line ends other than CR LF: the file is never written into.
        EndingCase{"LoneCr", Second + "Ivan        \r", std::nullopt, ForeignLineEnds, "Строка 6 "},
        EndingCase{"StrayLfAfterTheLastEntry", Second + "Ivan        \r\n\n", std::nullopt, ForeignLineEnds,
                   "Строка 7 "},
        EndingCase{"LfLineEnds", "B\n4 4 4 2 00042\nIvan        \n", std::nullopt, ForeignLineEnds, "Строка 4 "},
        // A Ctrl-Z anywhere: a level after it would not be read, and the bytes after it are the player's.
        EndingCase{"CtrlZInsideTheLastLine", Second + "Ivan\x1A       \r\n", std::nullopt, UnreadableAppend,
                   "строке 6 "},
        EndingCase{"CtrlZAfterTheLastCrLf", Second + "Ivan        \r\n\x1A", std::nullopt, UnreadableAppend,
                   "строке 7 "},
        EndingCase{"CtrlZInsideTheTimeField", "B\r\n4 4 4 2 00\x1A" "042\r\nIvan        \r\n", std::nullopt,
                   UnreadableAppend, "строке 5 "},
        EndingCase{"SeveralCtrlZ", Second + "Ivan        \r\n\x1A\x1A" "junk\x1A", std::nullopt, UnreadableAppend,
                   "строке 7 "},
        EndingCase{"CtrlZFarFromTheEnd", Second + "Ivan        \r\n\x1A" + std::string(200, 'x'), std::nullopt,
                   UnreadableAppend, "строке 7 "},
        // A last entry short of its three lines: the new level would be read as its missing lines.
        EndingCase{"NoHolderLine", Second, std::nullopt, UnreadableAppend, "со строки 4) неполон: в нём 2 строки"},
        EndingCase{"NameLineOnly", "B\r\n", std::nullopt, UnreadableAppend, "со строки 4) неполон: в нём 1 строка"},
        EndingCase{"NameWithoutLineEnd", "B", std::nullopt, UnreadableAppend, "со строки 4) неполон: в нём 1 строка"},
        EndingCase{"EmptyLineAfterTheLastEntry", Second + "Ivan        \r\n\r\n", std::nullopt, UnreadableAppend,
                   "со строки 7) неполон: в нём 1 строка"}),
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
    // A refused name makes each writer throw invalid_argument before it touches the file.
    EXPECT_THROW(AppendLevel(levels(), GetParam().text, 3, 3, 3, 1, NoRecordTime), std::invalid_argument);
    EXPECT_THROW(SaveRecord(levels(), 1, 7, GetParam().text), std::invalid_argument);
    EXPECT_EQ(contents(), golden);
}

// Thirteen characters is one too many; each other text holds a character or control code that
// cannot be stored.
INSTANTIATE_TEST_SUITE_P(Names, RefusedNames,
                         ::testing::Values(RefusedName{"Thirteen", "Тринадцать 13"},
                                           RefusedName{"Emoji", "a\xF0\x9F\x98\x80"}, RefusedName{"Tab", "a\tb"},
                                           RefusedName{"Cr", "a\rb"}, RefusedName{"CtrlZ", "\x1A"},
                                           RefusedName{"Kanji", "日本"}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace brinova::testing
