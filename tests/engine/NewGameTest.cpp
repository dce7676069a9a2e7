// Tests of a new game: mine placement, counts, the start of a game, restart, and the mine counter text.
#include "engine/ClockSeededRandom.h"
#include "tests/engine/EngineFixture.h"

#include <algorithm>

namespace brinova::test {
namespace {

// Mines among the 26 neighbours, counted independently of the engine.
int neighbourMines(const Game& game, int layer, int row, int col)
{
    int mines = 0;
    for (int l = layer - 1; l <= layer + 1; ++l)
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c)
                if ((l != layer || r != row || c != col) && game.CellAt(l, r, c) == CellMine)
                    ++mines;
    return mines;
}

void expectCountsAgreeWithMines(const Game& game)
{
    for (int l = 1; l <= game.Depth; ++l)
        for (int r = 1; r <= game.Rows; ++r)
            for (int c = 1; c <= game.Cols; ++c)
                if (game.CellAt(l, r, c) != CellMine) {
                    ASSERT_EQ(game.CellAt(l, r, c), neighbourMines(game, l, r, c)) << l << " " << r << " " << c;
                }
}

int minesOn(const Game& game)
{
    const std::vector<CellCode> codes = boardCodes(game);
    return static_cast<int>(std::count(codes.begin(), codes.end(), CellMine));
}

class NewGameTest : public EngineTest {};

TEST_F(NewGameTest, DrawsLayerRowColumnPerAttemptAndDropsARepeatedCell)
{
    game.AllocateBoard(3, 4, 5);
    game.FirstLayer = 3;
    scriptMines({{2, 3, 4}, {2, 3, 4}, {3, 4, 5}});
    game.NewBoard(3, 4, 5, 2);

    EXPECT_EQ(random->bounds, (std::vector<std::int32_t>{3, 4, 5, 3, 4, 5, 3, 4, 5}));
    EXPECT_TRUE(random->script.empty());
    EXPECT_EQ(random->reseeds, 1);
    EXPECT_EQ(at({2, 3, 4}), CellMine);
    EXPECT_EQ(at({3, 4, 5}), CellMine);
    EXPECT_EQ(minesOn(game), 2);
    expectCountsAgreeWithMines(game);
    EXPECT_EQ(at({3, 3, 4}), 2);
    EXPECT_EQ(game.FirstLayer, 1);
    EXPECT_EQ(game.MineCount, 2);
    EXPECT_TRUE(window.calls.empty()) << "NewBoard paints nothing and starts nothing";
}

struct LoneSafeCell {
    Cell safe;
    int count;
    friend void PrintTo(const LoneSafeCell& c, std::ostream* os) { *os << c.safe << " shows " << c.count; }
};

class AllButOneMineTest : public EngineFixture, public testing::TestWithParam<LoneSafeCell> {};

TEST_P(AllButOneMineTest, PlacementEndsAndTheSafeCellCountsItsNeighbours)
{
    std::vector<Cell> mines;
    for (int l = 1; l <= 3; ++l)
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                if (!(Cell{l, r, c} == GetParam().safe))
                    mines.push_back({l, r, c});
    layOut(3, 3, 3, mines);
    EXPECT_EQ(at(GetParam().safe), GetParam().count);
    EXPECT_EQ(game.CellsToOpen, 1);
    EXPECT_EQ(minesOn(game), 26);
}

INSTANTIATE_TEST_SUITE_P(SurroundedAndCorner, AllButOneMineTest,
                         testing::Values(LoneSafeCell{{2, 2, 2}, 26}, LoneSafeCell{{1, 1, 1}, 7},
                                         LoneSafeCell{{3, 3, 3}, 7}));

TEST_F(NewGameTest, WithoutMinesEveryCountIsZero)
{
    layOut(3, 4, 2, {});
    EXPECT_EQ(snapshot(), std::vector<CellCode>(24, 0));
    EXPECT_EQ(game.CellsToOpen, 24);
}

TEST_F(NewGameTest, StartGameResetsTheCountersStartsTheClockAndShowsTheMines)
{
    scriptMines({{2, 2, 2}});
    game.AllocateBoard(3, 3, 3);
    game.NewBoard(3, 3, 3, 1);
    game.ElapsedSeconds = 41;
    game.MinesLeft = -3;
    game.StartGame();

    EXPECT_EQ(window.calls, (std::vector<std::string>{"Clock on", "MineCounter Мин 1"}));
    EXPECT_EQ(game.CellsToOpen, 26);
    EXPECT_EQ(game.ElapsedSeconds, 0);
    EXPECT_EQ(game.MinesLeft, 1);
    EXPECT_FALSE(game.GameOver);
}

TEST_F(NewGameTest, RestartFromADeeperViewAfterALossShowsLayerOneAndAcceptsPresses)
{
    layOut(5, 2, 2, {{4, 1, 1}, {5, 2, 2}});
    game.FirstLayer = 3;
    press({5, 1, 1}, MouseButton::Right);
    press({4, 1, 1}, MouseButton::Left);
    ASSERT_TRUE(game.GameOver);
    ASSERT_EQ(at({5, 1, 1}), CellFlagBase + 2);
    window.calls.clear();

    scriptMines({{1, 1, 1}, {2, 2, 2}});
    game.RestartGame();

    EXPECT_EQ(window.calls, (std::vector<std::string>{"RepaintLayers", "Clock on", "MineCounter Мин 2"}));
    EXPECT_EQ(random->reseeds, 2);
    EXPECT_EQ(game.FirstLayer, 1);
    EXPECT_FALSE(game.GameOver);
    EXPECT_EQ(game.CellsToOpen, 18);
    EXPECT_EQ(minesOn(game), 2);
    expectCountsAgreeWithMines(game);  // no flag, opened cell or blown mine is left
    EXPECT_EQ(at({1, 1, 1}), CellMine);

    window.calls.clear();
    press({3, 2, 2}, MouseButton::Left);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"PaintCell 3 2 2 pkNumber 1"}));
}

TEST(ClockSeededRandomTest, PlacesExactlyTheMinesAndDrawsAFreshLayoutEachTime)
{
    FakeWindow window;
    Game game(window);
    game.AllocateBoard(10, 10, 10);
    game.NewBoard(10, 10, 10, 100);
    EXPECT_EQ(minesOn(game), 100);
    expectCountsAgreeWithMines(game);
    const std::vector<CellCode> first = boardCodes(game);
    game.NewBoard(10, 10, 10, 100);
    EXPECT_NE(boardCodes(game), first);
}

TEST(ClockSeededRandomTest, StaysWithinTheBound)
{
    ClockSeededRandom random;
    random.Reseed();
    for (int n : {1, 2, 3, 20, 100}) {
        for (int i = 0; i < 200; ++i) {
            const int value = random.Below(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
        }
    }
}

TEST(MineCounterTextTest, ShowsTheNumberWithItsSign)
{
    const std::pair<int, std::string> cases[] = {
        {0, "Мин 0"}, {1, "Мин 1"}, {25, "Мин 25"}, {10000, "Мин 10000"}, {-1, "Мин -1"}, {-12, "Мин -12"},
    };
    for (const auto& [minesLeft, text] : cases)
        EXPECT_EQ(MineCounterText(minesLeft), text);
}

}  // namespace
}  // namespace brinova::test
