// An append torn by a power cut (the old bytes, what reached the disk of the entry, then NULs): the levels before it read, said once, replaced by the next append.
#include "LevelsFileTesting.h"

#include "levelsfile/IoErrors.h"

#include <gmock/gmock.h>

namespace brinova::testing {
namespace {

const std::string NewEntry = "\xCD\xEE\xE2\xFB\xE9\r\n5 8 8 30 09999\r\n            \r\n";  // "Новый"
// What ext4 gave back after the power cut of the report: the appended length in NULs.
const std::string Nuls35(35, '\0');

std::int32_t appendNew(const std::filesystem::path& file) { return AppendLevel(file, "Новый", 5, 8, 8, 30, NoRecordTime); }

struct TornCase {
    std::string label;
    std::string before;  // the file the append was made to
    std::string torn;    // what the crash left after it
};

void PrintTo(const TornCase& c, std::ostream* os) { *os << c.label; }

class TornAppends : public LevelsFileTest, public ::testing::WithParamInterface<TornCase> {};

TEST_P(TornAppends, ReadAsTheLevelsBeforeItSaidOnceAndReplacedByTheNextAppend)
{
    const TornCase& c = GetParam();
    write(c.before);
    const std::vector<std::string> names = namesOf(levels());
    const std::vector<RecordRow> rows = rowsOf(levels());
    write(c.before + c.torn);

    EXPECT_EQ(namesOf(levels()), names);
    const std::vector<RecordRow> tornRows = rowsOf(levels());
    ASSERT_EQ(tornRows.size(), rows.size());
    std::vector<RecordRow> lineByLine;
    ReadRecordRowsLineByLine(levels(), [&](const RecordRow& row) { lineByLine.push_back(row); });
    EXPECT_EQ(lineByLine.size(), rows.size());
    ReadLevel(levels(), static_cast<std::int32_t>(names.size()) + 1);  // beyond the last: no error
    const auto notice = CutOffAppendNotice(levels());
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, "Последний уровень, добавлявшийся в файл Levels.txt, не дописан: запись оборвал сбой "
                       "(отключение питания или отказ системы), и в конце файла остался её обрывок с нулевыми "
                       "байтами. Уровни до него целы (в файле их "
                           + std::to_string(names.size()) + "); новый уровень из редактора встанет на место обрывка");

    EXPECT_EQ(appendNew(levels()), static_cast<std::int32_t>(names.size()) + 1);
    const std::string lineEnd = c.before.empty() || c.before.ends_with("\r\n") ? "" : "\r\n";
    EXPECT_EQ(contents(), c.before + lineEnd + NewEntry) << "the player's bytes kept, the torn ones replaced";
    EXPECT_FALSE(CutOffAppendNotice(levels())) << "said once: the file is whole again";
    std::vector<std::string> after = names;
    after.push_back("Новый");
    EXPECT_EQ(namesOf(levels()), after);
}

const std::string Three = fixture("levels_three.txt");
// A last holder line without its line end: the append put CR LF first.
const std::string OpenHolder = Three.substr(0, Three.size() - 2);

INSTANTIATE_TEST_SUITE_P(
    Tails, TornAppends,
    ::testing::Values(
        TornCase{"OnlyNuls", Three, Nuls35},
        TornCase{"AfterAnOpenHolderLine", OpenHolder, std::string(37, '\0')},
        TornCase{"CrOfTheLineEndPutFirst", OpenHolder, "\r" + std::string(36, '\0')},
        TornCase{"FirstLevelOfAnEmptyFile", "", Nuls35}),
    [](const auto& info) { return info.param.label; });

struct NotTornCase {
    std::string label;
    std::string bytes;
};

void PrintTo(const NotTornCase& c, std::ostream* os) { *os << c.label; }

class NotTorn : public LevelsFileTest, public ::testing::WithParamInterface<NotTornCase> {};

// NULs the game cannot have left: read as any bytes, and nothing cut away.
TEST_P(NotTorn, IsReadAsItIsAndNeverCut)
{
    write(GetParam().bytes);
    EXPECT_FALSE(CutOffAppendNotice(levels()));
    try {
        appendNew(levels());
    } catch (const IoError&) {
    }
    EXPECT_TRUE(contents().starts_with(GetParam().bytes)) << "bytes removed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotTorn,
    ::testing::Values(
        // More NULs than one append writes.
        NotTornCase{"LongNulRun", Three + std::string(200, '\0')},
        NotTornCase{"OnlyNulsBeyondAnAppend", std::string(4096, '\0')},
        // Before the NULs, a line end the game never writes.
        NotTornCase{"AfterALoneLf", Three + "B\n3 3 3 1 09999\r\n" + Nuls35},
        NotTornCase{"AfterACtrlZ", Three + "\x1A" + Nuls35},
        NotTornCase{"NulInsideTheLastLine", Three + "Ab\0\0cd"},
        // An unfinished entry before the NULs: a crash may have left it, or the player
        // typed it; it is the player's until the player mends it.
        NotTornCase{"NameBeforeTheNuls", Three + "Test\r\n" + std::string(29, '\0')},
        NotTornCase{"NameAndPartOfTheNumbers", Three + "Test\r\n3 3" + std::string(26, '\0')},
        NotTornCase{"LineEndAndPartOfAName", OpenHolder + "\r\nTe" + std::string(33, '\0')},
        NotTornCase{"NameAndNumbersWithARecord", Three + "L3\r\n3 3 3 1 00042\r\n" + std::string(20, '\0')},
        NotTornCase{"HolderLineOfNuls", Three + "L3\r\n3 3 3 1 00042\r\n" + std::string(12, '\0')}),
    [](const auto& info) { return info.param.label; });

TEST_F(LevelsFileTest, RecordOfTheLevelBeforeATornAppendIsSaved)
{
    write(fixture("levels_three.txt") + Nuls35);
    EXPECT_TRUE(SaveRecord(levels(), 3, 7, "Ann").saved);
    EXPECT_EQ(contents(), fixture("levels_three_record3.txt") + Nuls35);
}

}  // namespace
}  // namespace brinova::testing
