// Appending a level: the exact bytes of the new entry, where it starts when the file ends in Ctrl-Z, names refused.
#include "LevelsFileTesting.h"

namespace brinova::testing {
namespace {

// Exact bytes that appendNew must add: a name line, a numbers line with the time written as 09999,
// and a holder line of twelve spaces, each ended by CR LF.
const std::string NewEntryBytes = "\xCD\xEE\xE2\xFB\xE9\r\n5 8 8 30 09999\r\n            \r\n";  // "Новый"

// Every test here appends this same level, so its bytes can always be checked against
// NewEntryBytes.
void appendNew(const std::filesystem::path& file) { AppendLevel(file, "Новый", 5, 8, 8, 30, NoRecordTime); }

TEST_F(LevelsFileTest, AppendedEntryMatchesGoldenFile)
{
    write(fixture("levels_three.txt"));
    appendNew(levels());
    EXPECT_EQ(contents(), fixture("levels_three_appended.txt"));
    // The fixture holds three levels, counted from 1, so the appended one is read back as level 4.
    const LevelNumbers added = ReadLevel(levels(), 4);
    EXPECT_EQ(added.Depth, 5);
    EXPECT_EQ(added.MineCount, 30);
    EXPECT_EQ(added.RecordTime, NoRecordTime);
}

TEST_F(LevelsFileTest, AppendedNamesKeepTheirSpacesAndLength)
{
    write("");
    // Spaces inside a name are kept, and the twelve-character name fills the whole name width
    // without padding.
    AppendLevel(levels(), "Я и ты и он", 3, 3, 3, 1, NoRecordTime);
    AppendLevel(levels(), "Двенадцать12", 100, 20, 20, 10000, NoRecordTime);
    // entry() builds both expected entries the same way, so the two appends must lie back to back
    // with nothing between them.
    EXPECT_EQ(contents(), entry("Я и ты и он", "3 3 3 1 09999") + entry("Двенадцать12", "100 20 20 10000 09999"));
}

struct CtrlZCase {
    std::string label;
    std::string before;    // the file's bytes after levels_three.txt
    std::string expected;  // what stays of them in front of the new entry
};

// Lets gtest print a failing case by its label instead of its raw bytes.
void PrintTo(const CtrlZCase& c, std::ostream* os) { *os << c.label; }

class AppendAfterCtrlZ : public LevelsFileTest, public ::testing::WithParamInterface<CtrlZCase> {};

TEST_P(AppendAfterCtrlZ, CutsOnlyWithinTheLast128Bytes)
{
    const std::string golden = fixture("levels_three.txt");
    write(golden + GetParam().before);
    appendNew(levels());
    // The golden part is never cut, because only the tail is searched for Ctrl-Z.
    EXPECT_EQ(contents(), golden + GetParam().expected + NewEntryBytes);
}

// Distance counts from the end and includes the Ctrl-Z itself. In Exactly128 the Ctrl-Z and 127
// bytes make 128, so the file is cut there; one more byte puts it 129 back and the tail is kept.
// In FarAndNear the Ctrl-Z 203 bytes back stays and the one 2 bytes back is cut.
INSTANTIATE_TEST_SUITE_P(
    Tails, AppendAfterCtrlZ,
    ::testing::Values(CtrlZCase{"LastByte", "\x1A", ""},
                      CtrlZCase{"FirstOfSeveral", "\x1A\x1A" "junk\x1A", ""},
                      CtrlZCase{"Exactly128BytesFromTheEnd", "\x1A" + std::string(127, 'x'), ""},
                      CtrlZCase{"129BytesFromTheEnd", "\x1A" + std::string(128, 'x'), "\x1A" + std::string(128, 'x')},
                      CtrlZCase{"FarAndNear", "\x1A" + std::string(200, 'x') + "\x1Ay",
                                "\x1A" + std::string(200, 'x')}),
    [](const auto& info) { return info.param.label; });

TEST_F(LevelsFileTest, CtrlZInsideAShortFileCutsThere)
{
    // The five-byte file lies wholly within the last 128 bytes, so it is cut at its Ctrl-Z and
    // "cd" is dropped.
    write("ab\x1A" "cd");
    appendNew(levels());
    EXPECT_EQ(contents(), "ab" + NewEntryBytes);
}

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
    // Both writers apply the same name check and throw before writing anything, so the golden
    // bytes must come back unchanged.
    EXPECT_THROW(AppendLevel(levels(), GetParam().text, 3, 3, 3, 1, NoRecordTime), std::invalid_argument);
    EXPECT_THROW(SaveRecord(levels(), 1, 7, GetParam().text), std::invalid_argument);
    EXPECT_EQ(contents(), golden);
}

// Thirteen characters is one over the limit; each other text holds a character or control code the
// check refuses.
INSTANTIATE_TEST_SUITE_P(Names, RefusedNames,
                         ::testing::Values(RefusedName{"Thirteen", "Тринадцать 13"},
                                           RefusedName{"Emoji", "a\xF0\x9F\x98\x80"}, RefusedName{"Tab", "a\tb"},
                                           RefusedName{"Cr", "a\rb"}, RefusedName{"CtrlZ", "\x1A"},
                                           RefusedName{"Kanji", "日本"}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace brinova::testing
