// Tests of the board block: CellAt and SetCell at and beyond the edges, release, and the mine count of a cube.
#include "tests/engine/EngineFixture.h"

#include <climits>

namespace brinova::test {
namespace {

class BoardTest : public EngineTest {
protected:
    // A 4 x 3 x 5 board whose cells hold 1, 2, 3 ... in board order.
    void fillNumbered()
    {
        layOut(4, 3, 5, {});
        CellCode next = 1;
        for (int l = 1; l <= 4; ++l)
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 5; ++c)
                    game.SetCell(l, r, c, next++);
    }
};

std::vector<CellCode> numbered(int count)
{
    std::vector<CellCode> codes;
    for (int i = 1; i <= count; ++i)
        codes.push_back(static_cast<CellCode>(i));
    return codes;
}

TEST_F(BoardTest, EveryCellHasItsOwnByteAndTheCornersAreTheEndsOfTheBlock)
{
    fillNumbered();
    EXPECT_EQ(snapshot(), numbered(60));
    EXPECT_EQ(game.CellAt(1, 1, 1), 1);
    EXPECT_EQ(game.CellAt(4, 3, 5), 60);
    EXPECT_EQ(game.CellAt(2, 1, 1), 16);  // a layer is one run of rows x cols bytes
    EXPECT_EQ(game.CellAt(1, 2, 1), 6);
}

TEST_F(BoardTest, OffTheBoardReadsOutsideAndWritesNothing)
{
    const Cell outside[] = {
        {0, 1, 1}, {-1, 1, 1}, {5, 1, 1}, {INT_MIN, 1, 1}, {INT_MAX, 1, 1},
        {1, 0, 1}, {1, -7, 1}, {1, 4, 1},  {4, 4, 5},      {1, INT_MAX, 1},
        {1, 1, 0}, {1, 1, -1}, {1, 1, 6},  {4, 3, 6},      {1, 1, INT_MIN},
    };
    fillNumbered();
    for (const Cell& cell : outside) {
        SCOPED_TRACE(testing::Message() << cell.layer << " " << cell.row << " " << cell.col);
        EXPECT_EQ(at(cell), CellOutside);
        setCode(cell, CellMine);
        EXPECT_EQ(snapshot(), numbered(60));
    }
}

TEST_F(BoardTest, AReleasedBoardHasNoCells)
{
    fillNumbered();
    ASSERT_TRUE(game.HasBoard());
    game.ReleaseBoard();
    EXPECT_FALSE(game.HasBoard());
    game.SetCell(1, 1, 1, CellMine);
    EXPECT_EQ(game.CellAt(1, 1, 1), CellOutside);
    EXPECT_EQ(game.CellAt(4, 3, 5), CellOutside);

    game.AllocateBoard(4, 3, 5);
    EXPECT_TRUE(game.HasBoard());
    game.SetCell(4, 3, 5, 9);
    EXPECT_EQ(game.CellAt(4, 3, 5), 9);
}

TEST_F(BoardTest, DimensionsAheadOfTheBlockNeverReachBeyondIt)
{
    // A level read but not yet allocated: the new numbers are larger than the old block.
    game.AllocateBoard(3, 3, 3);
    game.Depth = 4;
    game.Rows = 20;
    game.Cols = 20;
    EXPECT_EQ(game.CellAt(4, 20, 20), CellOutside);
    game.SetCell(4, 20, 20, CellMine);
    EXPECT_EQ(game.CellAt(4, 20, 20), CellOutside);
}

struct CubeCase {
    Cell cell;
    int boardCellsInCube;
    friend void PrintTo(const CubeCase& c, std::ostream* os) { *os << c.cell << " holds " << c.boardCellsInCube; }
};

class CubeSizeTest : public EngineFixture, public testing::TestWithParam<CubeCase> {};

// With a mine in every cell, the count is the number of board cells in the cube.
TEST_P(CubeSizeTest, CountsEveryBoardCellOfTheCube)
{
    layOut(3, 3, 3, {});
    EXPECT_EQ(game.CountMinesAround(GetParam().cell.layer, GetParam().cell.row, GetParam().cell.col), 0);
    for (int l = 1; l <= 3; ++l)
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                game.SetCell(l, r, c, CellMine);
    const Cell cell = GetParam().cell;
    EXPECT_EQ(game.CountMinesAround(cell.layer, cell.row, cell.col), GetParam().boardCellsInCube);
}

INSTANTIATE_TEST_SUITE_P(CornerEdgeFaceInside, CubeSizeTest,
                         testing::Values(CubeCase{{1, 1, 1}, 8}, CubeCase{{3, 3, 3}, 8}, CubeCase{{1, 3, 1}, 8},
                                         CubeCase{{1, 1, 2}, 12}, CubeCase{{3, 2, 3}, 12}, CubeCase{{2, 1, 1}, 12},
                                         CubeCase{{1, 2, 2}, 18}, CubeCase{{2, 3, 2}, 18}, CubeCase{{2, 2, 3}, 18},
                                         CubeCase{{2, 2, 2}, 27}));

TEST_F(BoardTest, OnlyHiddenMinesCount)
{
    layOut(3, 3, 3, {});
    setCode({1, 1, 1}, CellFlagBase + CellMine);
    setCode({1, 1, 2}, CellBlown);
    setCode({1, 1, 3}, 26);
    setCode({3, 3, 3}, CellOpenBase + 26);
    EXPECT_EQ(game.CountMinesAround(2, 2, 2), 0);
    setCode({3, 1, 1}, CellMine);
    EXPECT_EQ(game.CountMinesAround(2, 2, 2), 1);
}

}  // namespace
}  // namespace brinova::test
