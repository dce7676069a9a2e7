// The one check of a level's numbers made before a level reaches NewBoard.
#include "engine/Game.h"

namespace brinova {

namespace {

// Names the quantity, its allowed range and the value given; 64-bit bounds so cells - 1 fits.
std::string outOfRange(const char* what, std::int64_t low, std::int64_t high, std::int64_t value)
{
    return std::string(what) + " должно быть от " + std::to_string(low) + " до " + std::to_string(high) + ", а не "
         + std::to_string(value);
}

}  // namespace

std::optional<std::string> CheckLevelNumbers(std::int32_t depth, std::int32_t rows, std::int32_t cols,
                                             std::int32_t mines)
{
    // The first failing check is the only one reported; each dimension is checked before the
    // product is taken.
    if (depth < MinDepth || depth > MaxDimension)
        return outOfRange("Слоёв", MinDepth, MaxDimension, depth);
    if (rows < 1 || rows > MaxDimension)
        return outOfRange("Строк", 1, MaxDimension, rows);
    if (cols < 1 || cols > MaxDimension)
        return outOfRange("Столбцов", 1, MaxDimension, cols);
    const std::int64_t cells = std::int64_t{depth} * rows * cols;
    // MaxCells is 100 x 254 x 254 = 6,451,600, so 254 x 254 x 254 = 16,387,064 is refused while
    // 100 layers of 254 x 254 pass.
    if (cells > MaxCells)
        return "Клеток должно быть не больше " + std::to_string(MaxCells) + " (100 слоёв по 254 × 254), а не "
             + std::to_string(cells);
    // At least one safe cell must remain: a 3 x 2 x 2 level has 12 cells and takes 0..11 mines.
    if (mines < 0 || mines >= cells)
        return outOfRange("Мин", 0, cells - 1, mines) + " (клеток " + std::to_string(cells) + ")";
    return std::nullopt;
}

}  // namespace brinova
