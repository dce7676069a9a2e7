// Opening cells: one cell, the flood through empty cubes, the flag count and the chord.
#include "engine/BlockLayout.h"
#include "engine/GameImpl.h"
#include "engine/Walks.h"

namespace brinova {

bool Game::openIfHidden(std::ptrdiff_t index, std::uint8_t layer, std::uint8_t row, std::uint8_t col)
{
    // Off the board, and opened, flagged or blown cells, are not below CellMine.
    if (index < 0 || m_impl->board[index] >= CellMine)
        return false;
    CellCode& cell = m_impl->board[index];
    const CellCode count = cell;
    cell = static_cast<CellCode>(count + CellOpenBase);
    m_impl->window.PaintCell(layer, row, col, pkNumber, count);
    --CellsToOpen;
    return count == 0;
}

// Visits the cubes exactly as nested calls of OpenCell would, in the same order, but
// keeps the chain of cells being visited in a list instead of on the call stack: on the
// largest board that chain can be tens of thousands of cells long.
void Game::flood(std::uint8_t layer, std::uint8_t row, std::uint8_t col)
{
    const CubeSteps step(Depth, Rows, Cols, m_impl->board.size());

    auto& stack = m_impl->floodStack;
    const CellCode* const board = m_impl->board.data();
    stack.clear();
    stack.push_back({static_cast<std::int32_t>(cellIndex(layer, row, col)), layer, row, col, 0});
    while (!stack.empty()) {
        Impl::FloodFrame& top = stack.back();
        const bool inside = step.inside(top.layer, top.row, top.col);
        bool deeper = false;
        while (top.next < CubePositions) {
            const int i = top.next++;
            std::ptrdiff_t index = inside ? top.index + step[i] : -1;
            // Most positions a flood looks at are open already: passed over before any
            // more is worked out.
            if (inside && board[index] >= CellMine)
                continue;
            const CubeOffset d = cubeOffset(i);
            const auto l = static_cast<std::uint8_t>(top.layer + d.layer);
            const auto r = static_cast<std::uint8_t>(top.row + d.row);
            const auto c = static_cast<std::uint8_t>(top.col + d.col);
            if (!inside)
                index = cellIndex(l, r, c);
            if (openIfHidden(index, l, r, c)) {
                stack.push_back({static_cast<std::int32_t>(index), l, r, c, 0});  // `top` is not used after this
                deeper = true;
                break;
            }
        }
        if (!deeper)
            stack.pop_back();
    }
}

void Game::OpenCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col)
{
    if (openIfHidden(cellIndex(layer, row, col), layer, row, col))
        flood(layer, row, col);
}

std::uint8_t Game::CountFlagsAround(std::uint8_t layer, std::uint8_t row, std::uint8_t col) const
{
    std::uint8_t flags = 0;
    forEachInCube(layer, row, col, [&](std::uint8_t l, std::uint8_t r, std::uint8_t c) {
        const CellCode code = CellAt(l, r, c);
        if (code >= CellFlagBase && code != CellOutside)
            ++flags;
    });
    return flags;
}

void Game::ChordCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col)
{
    // Every position is dealt with, also after a mine went off: a chord on wrong flags
    // shows every unflagged mine of the cube and still opens its safe cells.
    forEachInCube(layer, row, col, [&](std::uint8_t l, std::uint8_t r, std::uint8_t c) {
        if (CellAt(l, r, c) == CellMine) {
            m_impl->window.PaintCell(l, r, c, pkMine, 0);
            SetCell(l, r, c, CellBlown);
            LoseGame();
        } else {
            OpenCell(l, r, c);
        }
    });
}

}  // namespace brinova
