// The two walks every rule uses, both layers outermost, then rows, then columns:
// the whole board, and the 3x3x3 cube around a cell.
#pragma once

#include <cstdint>

namespace brinova {

// Calls fn(layer, row, col) for every cell of a depth x rows x cols board in board order.
template <typename Fn>
void forEachCell(std::int32_t depth, std::int32_t rows, std::int32_t cols, Fn&& fn)
{
    for (std::int32_t layer = 1; layer <= depth; ++layer)
        for (std::int32_t row = 1; row <= rows; ++row)
            for (std::int32_t col = 1; col <= cols; ++col)
                fn(layer, row, col);
}

inline constexpr int CubePositions = 27;

struct CubeOffset {
    int layer;
    int row;
    int col;
};

// Offset of position `i` (0..26) of the cube from its centre.
constexpr CubeOffset cubeOffset(int i)
{
    return {i / 9 - 1, i / 3 % 3 - 1, i % 3 - 1};
}

// Calls fn(layer, row, col) for the 27 positions in cube order. With a byte
// coordinate type the arithmetic wraps like a byte, which is why no dimension may
// exceed 254: position 0 - 1 becomes 255, which is never on a board.
template <typename Coord, typename Fn>
void forEachInCube(Coord layer, Coord row, Coord col, Fn&& fn)
{
    for (int i = 0; i < CubePositions; ++i) {
        const CubeOffset d = cubeOffset(i);
        fn(static_cast<Coord>(layer + d.layer), static_cast<Coord>(row + d.row), static_cast<Coord>(col + d.col));
    }
}

}  // namespace brinova
