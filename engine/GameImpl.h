// The engine's private state behind Game: the window, the random source and the board block.
#pragma once

#include "engine/Game.h"
#include "engine/BlockLayout.h"
#include "engine/Walks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace brinova {

struct Game::Impl {
    Impl(WindowOps& w, std::unique_ptr<RandomSource> r) : window(w), random(std::move(r)) {}

    WindowOps& window;
    std::unique_ptr<RandomSource> random;
    // Empty while no board is allocated.
    std::vector<CellCode> board;

    // One frame per cell the flood goes on from, with the next cube position to visit;
    // kept between presses so a flood over the largest board allocates nothing.
    struct FloodFrame {
        std::int32_t index;  // the cell's place in the block
        std::uint8_t layer;
        std::uint8_t row;
        std::uint8_t col;
        std::uint8_t next;
    };
    std::vector<FloodFrame> floodStack;
};

// Inline because the flood calls it for every position of every cube it walks.
inline std::ptrdiff_t Game::cellIndex(std::int32_t layer, std::int32_t row, std::int32_t col) const
{
    if (layer < 1 || layer > Depth || row < 1 || row > Rows || col < 1 || col > Cols)
        return -1;
    const std::ptrdiff_t index = blockIndex(Rows, Cols, layer, row, col);
    // The dimensions are public and may run ahead of the block (a level read but not yet
    // allocated, or a released board): the block's own size is the last word.
    return index < static_cast<std::ptrdiff_t>(m_impl->board.size()) ? index : -1;
}

// Inline because the counting pass of a new board calls it for every cell of the block.
inline std::int32_t Game::minesAround(std::ptrdiff_t index, std::int32_t layer, std::int32_t row, std::int32_t col,
                                      const CubeSteps& steps) const
{
    std::int32_t mines = 0;
    if (steps.inside(layer, row, col)) {
        const CellCode* centre = m_impl->board.data() + index;
        for (int i = 1; i < CubePositions; i += 3) {
            const CellCode* line = centre + steps[i];
            mines += (line[-1] == CellMine) + (line[0] == CellMine) + (line[1] == CellMine);
        }
        return mines;
    }
    if (steps.holdsLevel()) {
        // A cube on a face: the part of it on the board, row by row; the rest holds no mine.
        const std::int32_t firstCol = std::max(1, col - 1);
        const std::int32_t lastCol = std::min(Cols, col + 1);
        const CellCode* board = m_impl->board.data();
        for (std::int32_t l = std::max(1, layer - 1); l <= std::min(Depth, layer + 1); ++l) {
            for (std::int32_t r = std::max(1, row - 1); r <= std::min(Rows, row + 1); ++r) {
                const CellCode* line = board + blockIndex(Rows, Cols, l, r, firstCol);
                for (std::int32_t c = 0; c <= lastCol - firstCol; ++c)
                    mines += line[c] == CellMine;
            }
        }
        return mines;
    }
    forEachInCube(layer, row, col, [&](std::int32_t l, std::int32_t r, std::int32_t c) {
        if (CellAt(l, r, c) == CellMine)
            ++mines;
    });
    return mines;
}

}  // namespace brinova
