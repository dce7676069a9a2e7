// The levels file installed with the game: what start-up, the editor's ranges and the record update need of it.
#include "LevelsFileTesting.h"

#include <regex>

namespace brinova::testing {
namespace {

// Reads the installed levels file and writes its bytes to the test's levels file, which the tests
// then read and change. m_bytes keeps the original bytes for comparison.
class ShippedLevels : public LevelsFileTest {
protected:
    void SetUp() override
    {
        LevelsFileTest::SetUp();
        m_bytes = readBytes(BRINOVA_SHIPPED_LEVELS);
        write(m_bytes);
    }
    std::string m_bytes;
};

TEST_F(ShippedLevels, EveryLineEndsInCrLfAndHoldsNoOtherControlByte)
{
    ASSERT_FALSE(m_bytes.empty());
    EXPECT_EQ(m_bytes.substr(m_bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(m_bytes[i]);
        // A CR must be followed by LF, and an LF must be preceded by CR. Any other byte below 0x20
        // fails, while bytes from 0x80 up pass.
        if (byte == '\r')
            EXPECT_TRUE(i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n') << "at " << i;
        else if (byte == '\n')
            EXPECT_TRUE(i > 0 && m_bytes[i - 1] == '\r') << "at " << i;
        else
            EXPECT_GE(byte, 0x20) << "at " << i;
    }
}

TEST_F(ShippedLevels, LevelsAreWithinTheEditorsRangesAndNeverWon)
{
    const std::vector<RecordRow> rows = rowsOf(levels());
    ASSERT_GE(rows.size(), 2u);
    // Three CRs per level, for the name, numbers and holder lines, means the file holds no extra
    // lines.
    EXPECT_EQ(std::count(m_bytes.begin(), m_bytes.end(), '\r'), static_cast<long>(3 * rows.size()))
        << "three lines a level, nothing else";

    // Level 2 must be 10 rows by 10 columns.
    const LevelNumbers startUp = ReadLevel(levels(), 2);
    EXPECT_EQ(startUp.Rows, 10);
    EXPECT_EQ(startUp.Cols, 10);

    // Single spaces, four positive numbers without leading zeros and a five-digit time: the layout
    // the record update insists on.
    const std::regex numbersLine(R"([1-9][0-9]* [1-9][0-9]* [1-9][0-9]* [1-9][0-9]* [0-9]{5})");
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_FALSE(rows[i].name.empty());
        EXPECT_TRUE(CanStoreName(rows[i].name));
        EXPECT_EQ(rows[i].recordTime, NoRecordTime);
        EXPECT_EQ(rows[i].holder, std::string(NameWidth, ' '));

        const LevelNumbers level = ReadLevel(levels(), static_cast<std::int32_t>(i + 1));
        EXPECT_GE(level.Depth, 3);
        EXPECT_LE(level.Depth, 100);
        EXPECT_GE(level.Rows, 3);
        EXPECT_LE(level.Rows, 20);
        EXPECT_GE(level.Cols, 3);
        EXPECT_LE(level.Cols, 20);
        EXPECT_GE(level.MineCount, 1);
        EXPECT_LE(level.MineCount, 10000);
        // Fewer mines than cells, so every level leaves at least one free cell.
        EXPECT_LT(level.MineCount, level.Depth * level.Rows * level.Cols);

        // Steps through the file three lines a level to reach the numbers line of level i.
        lineStart = m_bytes.find("\r\n", lineStart) + 2;  // past the name line
        const std::size_t lineEnd = m_bytes.find("\r\n", lineStart);
        EXPECT_TRUE(std::regex_match(m_bytes.substr(lineStart, lineEnd - lineStart), numbersLine));
        lineStart = m_bytes.find("\r\n", lineEnd + 2) + 2;  // past the holder line
    }
}

TEST_F(ShippedLevels, EveryLevelTakesARecordInPlace)
{
    const std::size_t count = rowsOf(levels()).size();
    for (std::size_t i = 1; i <= count; ++i)
        SaveRecord(levels(), static_cast<std::int32_t>(i), 1, "Тест");
    // An equal size shows that every record went in place. "Тест" is padded to twelve characters.
    EXPECT_EQ(contents().size(), m_bytes.size());
    for (const RecordRow& row : rowsOf(levels())) {
        EXPECT_EQ(row.recordTime, 1);
        EXPECT_EQ(row.holder, "Тест        ");
    }
}

}  // namespace
}  // namespace brinova::testing
