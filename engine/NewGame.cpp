// A new game: laying out the board, starting the game, restarting the level.
#include "engine/BlockLayout.h"
#include "engine/GameImpl.h"
#include "engine/Walks.h"

#include <algorithm>
#include <cassert>
#include <span>

namespace brinova {

void Game::NewBoard(std::int32_t depth, std::int32_t rows, std::int32_t cols, std::int32_t mines)
{
    // Mines not below the cell count would make the redrawing below run for ever.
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

    std::fill(level.begin(), level.end(), CellCode{0});
    RandomSource& random = *m_impl->random;
    random.Reseed();
    for (std::int32_t placed = 0; placed < mines;) {
        // Three draws per attempt in this order, so a scripted source lays out a known board.
        const std::int32_t layer = random.Below(Depth) + 1;
        const std::int32_t row = random.Below(Rows) + 1;
        const std::int32_t col = random.Below(Cols) + 1;
        if (CellAt(layer, row, col) != CellMine) {
            SetCell(layer, row, col, CellMine);
            ++placed;
        }
    }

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
