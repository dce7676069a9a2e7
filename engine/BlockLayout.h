// Where a cell lies in the board block, and the fixed steps between a cell and its cube.
#pragma once

#include "engine/Walks.h"

#include <cstddef>
#include <cstdint>

namespace brinova {

// Index of cell (layer, row, col), 1-based, in a block of layers of rows x cols cells:
// columns vary fastest, then rows, then layers. Checks nothing.
constexpr std::ptrdiff_t blockIndex(std::int32_t rows, std::int32_t cols, std::int32_t layer, std::int32_t row,
                                    std::int32_t col)
{
    return ((std::ptrdiff_t{layer} - 1) * rows + (row - 1)) * cols + (col - 1);
}

// How far each of the 27 cube positions lies from the cube's centre in a block of
// depth x rows x cols cells stored in board order. A cube that lies wholly inside the
// block reaches its positions by these fixed steps from its centre's index, with no
// bounds tests; only cubes touching a face need the checked road through CellAt.
class CubeSteps {
public:
    // `blockCells` is what the block really holds: when it is smaller than the numbers
    // say, no cube counts as inside and every rule takes the checked road.
    CubeSteps(std::int32_t depth, std::int32_t rows, std::int32_t cols, std::size_t blockCells)
        : m_depth(depth), m_rows(rows), m_cols(cols),
          m_blockHoldsLevel(depth > 0 && rows > 0 && cols > 0 &&
                            std::size_t(depth) * std::size_t(rows) * std::size_t(cols) <= blockCells)
    {
        for (int i = 0; i < CubePositions; ++i) {
            const CubeOffset d = cubeOffset(i);
            m_step[i] = static_cast<std::int32_t>(blockIndex(rows, cols, 2 + d.layer, 2 + d.row, 2 + d.col) -
                                                  blockIndex(rows, cols, 2, 2, 2));
        }
    }

    // True when every position of the cube around the cell lies on the board.
    bool inside(std::int32_t layer, std::int32_t row, std::int32_t col) const
    {
        return m_blockHoldsLevel && layer > 1 && layer < m_depth && row > 1 && row < m_rows && col > 1 &&
               col < m_cols;
    }

    // True when the block holds every cell the numbers say, so any cell on the board may be read by its index.
    bool holdsLevel() const { return m_blockHoldsLevel; }

    // Index step from the centre to position `i` (0..26) of the cube, in cube order.
    std::int32_t operator[](int i) const { return m_step[i]; }

private:
    std::int32_t m_depth;
    std::int32_t m_rows;
    std::int32_t m_cols;
    bool m_blockHoldsLevel;
    std::int32_t m_step[CubePositions];
};

}  // namespace brinova
