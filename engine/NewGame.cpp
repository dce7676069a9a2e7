// A new game: laying out the board, starting the game, restarting the level.
#include "engine/BlockLayout.h"
#include "engine/GameImpl.h"
#include "engine/Placement.h"
#include "engine/Walks.h"

#include <algorithm>
#include <cassert>
#include <span>

namespace brinova {

namespace {

// Up to this many cells, drawing the mines one by one ends quickly even when all cells
// but one are mines (about cells x ln(cells) attempts, some 700,000 here, a few hundredths
// of a second), so such boards, every level the level editor can make among them, always
// draw their mines.
constexpr std::int64_t AlwaysDrawMinesCells = 1 << 16;

// True when a new board starts full of mines and draws its safe cells instead. Drawing the
// mines takes on average about cells x ln(cells / safe cells) attempts: at most cells x ln 2
// while no more than half of the cells are mines, but without bound as the safe cells run
// out and most attempts land on a mine already placed. Drawing whichever is fewer keeps a
// large block within cells x ln 2. Mines not below the cell count could never all be
// drawn; then there is no safe cell to draw.
bool drawsSafeCells(std::int64_t cells, std::int64_t mines)
{
    return mines >= cells || (cells > AlwaysDrawMinesCells && mines > cells / 2);
}

}  // namespace

void Game::NewBoard(std::int32_t depth, std::int32_t rows, std::int32_t cols, std::int32_t mines)
{
    assert(!CheckLevelNumbers(depth, rows, cols, mines));
    assert(m_impl->board.size() >= std::size_t(depth) * std::size_t(rows) * std::size_t(cols));

    Depth = depth;
    Rows = rows;
    Cols = cols;
    MineCount = mines;
    FirstLayer = 1;
    // A block smaller than the numbers is the caller's fault, caught by the assertion
    // above; without it nothing is laid out rather than written past the block.
    const std::int64_t cells = std::int64_t{depth} * rows * cols;
    if (depth < 1 || rows < 1 || cols < 1 || std::size_t(cells) > m_impl->board.size())
        return;
    const std::span<CellCode> level(m_impl->board.data(), std::size_t(cells));

    const bool drawSafe = drawsSafeCells(cells, mines);
    std::fill(level.begin(), level.end(), drawSafe ? CellMine : CellCode{0});
    RandomSource& random = *m_impl->random;
    random.Reseed();
    if (drawSafe)
        scatter(level, Depth, Rows, Cols, 0, cells - mines, random);
    else
        scatter(level, Depth, Rows, Cols, CellMine, mines, random);

    // Board order is the block's own order, so the index simply counts up. Counts already
    // written are never 27, so writing them while counting leaves the later counts alone.
    const CubeSteps steps(Depth, Rows, Cols, m_impl->board.size());
    std::ptrdiff_t index = 0;
    forEachCell(Depth, Rows, Cols, [&](std::int32_t l, std::int32_t r, std::int32_t c) {
        CellCode& cell = level[index];
        if (cell != CellMine)
            cell = static_cast<CellCode>(minesAround(index, l, r, c, steps));
        ++index;
    });
}

void Game::StartGame()
{
    ElapsedSeconds = 0;
    CellsToOpen = Depth * Rows * Cols - MineCount;
    m_impl->window.SetClock(true);
    GameOver = false;
    MinesLeft = MineCount;
    m_impl->window.SetMineCounter(MineCounterText(MinesLeft));
}

void Game::RestartGame()
{
    NewBoard(Depth, Rows, Cols, MineCount);
    m_impl->window.RepaintLayers();
    StartGame();
}

}  // namespace brinova
