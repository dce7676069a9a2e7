// The engine's private state behind Game: the window, the random source and the board block.
#pragma once

#include "engine/Game.h"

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
    const std::ptrdiff_t index = ((std::ptrdiff_t{layer} - 1) * Rows + (row - 1)) * Cols + (col - 1);
    // The dimensions are public and may run ahead of the block (a level read but not yet
    // allocated, or a released board): the block's own size is the last word.
    return index < static_cast<std::ptrdiff_t>(m_impl->board.size()) ? index : -1;
}

}  // namespace brinova
