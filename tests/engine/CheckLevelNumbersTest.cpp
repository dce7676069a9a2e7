// Tests of the check of a level's numbers made before a level may be played.
#include "engine/Game.h"

#include <gtest/gtest.h>

namespace brinova {
namespace {

// Each case is one set of level numbers with the message expected back; the limits these cases pin
// are 3..254 layers, 1..254 rows and columns, at most 6451600 cells (100 × 254 × 254), and mines
// from 0 up to one fewer than the cells.
struct LevelCase {
    int depth, rows, cols, mines;
    const char* message;  // nullptr: the level can be played
};

// Boundary cases: 100 × 20 × 20 is 40000 cells, so 39999 mines leaves one safe cell; 254 × 254 ×
// 100 is exactly 6451600, so the cell limit binds on the product and not on the layer count; 254³
// = 16387064 and 101 × 64516 = 6516116 both exceed it.
TEST(CheckLevelNumbersTest, NamesTheFirstNumberOutOfRange)
{
    const LevelCase cases[] = {
        {3, 3, 3, 0, nullptr},
        {3, 3, 3, 26, nullptr},
        {3, 1, 1, 2, nullptr},
        {100, 20, 20, 39999, nullptr},
        {100, 254, 254, 6451599, nullptr},
        {254, 254, 100, 0, nullptr},
        {254, 254, 254, 16387063, "Клеток должно быть не больше 6451600 (100 слоёв по 254 × 254), а не 16387064"},
        {101, 254, 254, 1, "Клеток должно быть не больше 6451600 (100 слоёв по 254 × 254), а не 6516116"},
        {2, 10, 10, 5, "Слоёв должно быть от 3 до 254, а не 2"},
        {0, 10, 10, 5, "Слоёв должно быть от 3 до 254, а не 0"},
        {-4, 10, 10, 5, "Слоёв должно быть от 3 до 254, а не -4"},
        {255, 10, 10, 5, "Слоёв должно быть от 3 до 254, а не 255"},
        {3, 0, 10, 5, "Строк должно быть от 1 до 254, а не 0"},
        {3, 255, 10, 5, "Строк должно быть от 1 до 254, а не 255"},
        {3, 10, -1, 5, "Столбцов должно быть от 1 до 254, а не -1"},
        {3, 10, 300, 5, "Столбцов должно быть от 1 до 254, а не 300"},
        {3, 3, 3, 27, "Мин должно быть от 0 до 26, а не 27 (клеток 27)"},
        {3, 3, 3, 1000, "Мин должно быть от 0 до 26, а не 1000 (клеток 27)"},
        {3, 3, 3, -1, "Мин должно быть от 0 до 26, а не -1 (клеток 27)"},
        {3, 1, 1, 3, "Мин должно быть от 0 до 2, а не 3 (клеток 3)"},
        {1, 0, 0, -1, "Слоёв должно быть от 3 до 254, а не 1"},
    };
    for (const LevelCase& c : cases) {
        const auto message = CheckLevelNumbers(c.depth, c.rows, c.cols, c.mines);
        // The trace is still in scope at the expectations below, so a failure is labelled with the
        // four inputs.
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.rows << " " << c.cols << " " << c.mines);
        // The whole optional is compared, so a missing message, an unexpected one or a wrong text
        // all fail, and the actual text is shown.
        if (c.message)
            EXPECT_EQ(message, std::optional<std::string>(c.message));
        else
            EXPECT_EQ(message, std::nullopt);
    }
}

}  // namespace
}  // namespace brinova
