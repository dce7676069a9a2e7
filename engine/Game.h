// The game state and every rule of play: board, new game, opening, moves, end of game, clock.
#pragma once

#include "engine/CellCodes.h"
#include "engine/RandomSource.h"
#include "engine/WindowOps.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brinova {

class CubeSteps;

// Returns a Russian message naming what is wrong when a level's numbers cannot be
// played (layers 3..254, rows and columns 1..254, at most MaxCells cells, mines
// 0 .. cells - 1), or nothing.
std::optional<std::string> CheckLevelNumbers(std::int32_t depth, std::int32_t rows, std::int32_t cols,
                                             std::int32_t mines);

// "Мин " + n, with the minus sign when n is negative.
std::string MineCounterText(std::int32_t minesLeft);

class Game {
public:
    // Uses a clock-seeded uniform generator unless a source is given.
    explicit Game(WindowOps& window, std::unique_ptr<RandomSource> random = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Level state (set by the level loader and NewBoard).
    std::int32_t Depth = 0;
    std::int32_t Rows = 0;
    std::int32_t Cols = 0;
    std::int32_t MineCount = 0;
    std::int32_t RecordTime = 0;
    std::int32_t LevelIndex = 0;

    // Per-game state.
    std::int32_t FirstLayer = 1;
    std::int32_t CellsToOpen = 0;
    std::int32_t ElapsedSeconds = 0;
    bool GameOver = true;
    std::int32_t MinesLeft = 0;

    // The board block: allocated for depth x rows x cols cells (contents undefined
    // until NewBoard), released on a change of level. Without a board every cell
    // reads as CellOutside and nothing can be written.
    void AllocateBoard(std::int32_t depth, std::int32_t rows, std::int32_t cols);
    void ReleaseBoard();
    bool HasBoard() const;

    CellCode CellAt(std::int32_t layer, std::int32_t row, std::int32_t col) const;
    void SetCell(std::int32_t layer, std::int32_t row, std::int32_t col, CellCode code);
    std::int32_t CountMinesAround(std::int32_t layer, std::int32_t row, std::int32_t col) const;

    // Preconditions: CheckLevelNumbers accepts the numbers and the board is allocated for
    // at least that many cells. Both are asserted; without the assertions, too small a
    // block is left alone and mines not below the cell count fill the whole board.
    void NewBoard(std::int32_t depth, std::int32_t rows, std::int32_t cols, std::int32_t mines);
    void StartGame();
    void RestartGame();

    void OpenCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col);
    std::uint8_t CountFlagsAround(std::uint8_t layer, std::uint8_t row, std::uint8_t col) const;
    void ChordCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col);

    // A mouse button went down on button `index` of layer panel `panel` (1..3).
    void PressCell(int panel, std::int32_t index, MouseButton button);
    void LoseGame();
    void WinGame();
    void TickClock();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;

    // Position of the cell in the board block, or -1 off the board or without one.
    std::ptrdiff_t cellIndex(std::int32_t layer, std::int32_t row, std::int32_t col) const;
    // CountMinesAround for the cell at `index`, whose cube `steps` walks without bounds
    // tests when it lies wholly inside the block.
    std::int32_t minesAround(std::ptrdiff_t index, std::int32_t layer, std::int32_t row, std::int32_t col,
                             const CubeSteps& steps) const;
    // Opens the cell at `index` if it is hidden and safe; true when it has no mine
    // around, so the flood goes on from it.
    bool openIfHidden(std::ptrdiff_t index, std::uint8_t layer, std::uint8_t row, std::uint8_t col);
    void flood(std::uint8_t layer, std::uint8_t row, std::uint8_t col);
};

}  // namespace brinova
