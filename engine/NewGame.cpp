// A new game: laying out the board, starting the game, restarting the level.
#include "engine/GameImpl.h"
#include "engine/Walks.h"

#include <cassert>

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

    forEachCell(Depth, Rows, Cols, [&](std::int32_t l, std::int32_t r, std::int32_t c) { SetCell(l, r, c, 0); });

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

    forEachCell(Depth, Rows, Cols, [&](std::int32_t l, std::int32_t r, std::int32_t c) {
        if (CellAt(l, r, c) != CellMine)
            SetCell(l, r, c, static_cast<CellCode>(CountMinesAround(l, r, c)));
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
