// The board block and cell access: allocation, CellAt, SetCell and the mine count of a cube.
#include "engine/BlockLayout.h"
#include "engine/GameImpl.h"

namespace brinova {

void Game::AllocateBoard(std::int32_t depth, std::int32_t rows, std::int32_t cols)
{
    const bool positive = depth > 0 && rows > 0 && cols > 0;
    // A non-positive dimension gives an empty block, so HasBoard turns false and every cell reads
    // as CellOutside; the product is taken in size_t, and every cell starts at code 0.
    m_impl->board.assign(positive ? std::size_t(depth) * std::size_t(rows) * std::size_t(cols) : 0, 0);
}

void Game::ReleaseBoard()
{
    // Swapping with an empty vector gives its storage away, which clear() would keep.
    std::vector<CellCode>().swap(m_impl->board);
}

bool Game::HasBoard() const
{
    return !m_impl->board.empty();
}

CellCode Game::CellAt(std::int32_t layer, std::int32_t row, std::int32_t col) const
{
    const std::ptrdiff_t index = cellIndex(layer, row, col);
    // cellIndex answers -1 both off the board and past the block's real size, so the read never
    // leaves the block.
    return index < 0 ? CellOutside : m_impl->board[index];
}

void Game::SetCell(std::int32_t layer, std::int32_t row, std::int32_t col, CellCode code)
{
    const std::ptrdiff_t index = cellIndex(layer, row, col);
    if (index >= 0)
        m_impl->board[index] = code;
}

std::int32_t Game::CountMinesAround(std::int32_t layer, std::int32_t row, std::int32_t col) const
{
    // The steps are built from the block's real size, so a block smaller than the dimensions makes
    // minesAround take the checked road.
    return minesAround(cellIndex(layer, row, col), layer, row, col,
                       CubeSteps(Depth, Rows, Cols, m_impl->board.size()));
}

}  // namespace brinova
