// Tests of a new game: mine placement and its uniformity, counts, the start of a game, restart, and the mine counter text.
#include "engine/ClockSeededRandom.h"
#include "engine/Placement.h"
#include "tests/engine/EngineFixture.h"

#include <algorithm>
#include <map>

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

// On a large block with mines on most cells, the board starts full of mines and the
// attempts draw the safe cells instead, three draws each, dropping a cell drawn twice.
TEST_F(NewGameTest, ALargeMostlyMinedBlockDrawsItsSafeCells)
{
    constexpr int Depth = 3, Side = 200, Cells = Depth * Side * Side;
    game.AllocateBoard(Depth, Side, Side);
    scriptMines({{2, 100, 100}, {2, 100, 100}, {1, 1, 1}, {1, 1, 2}});  // the safe cells, one drawn twice
    game.NewBoard(Depth, Side, Side, Cells - 3);

    std::vector<std::int32_t> bounds;
    for (int attempt = 0; attempt < 4; ++attempt)
        bounds.insert(bounds.end(), {Depth, Side, Side});
    EXPECT_EQ(random->bounds, bounds);
    EXPECT_TRUE(random->script.empty());
    EXPECT_EQ(random->reseeds, 1);
    EXPECT_EQ(minesOn(game), Cells - 3);
    EXPECT_EQ(at({2, 100, 100}), 26);
    EXPECT_EQ(at({1, 1, 1}), 6);   // a corner: 7 neighbours, one of them safe
    EXPECT_EQ(at({1, 1, 2}), 10);  // on an edge: 11 neighbours, one of them safe
    EXPECT_EQ(at({1, 1, 3}), CellMine);
    EXPECT_EQ(at({3, Side, Side}), CellMine);
    game.StartGame();
    EXPECT_EQ(game.CellsToOpen, 3);
    EXPECT_EQ(game.MineCount, Cells - 3);
}

// The answer to draw `draw` of an attempt meant to pick `cell` (0-based, in board order)
// of a block of layers of rows x cols: its layer, row or column in turn.
std::int32_t drawFor(std::int64_t cell, std::int64_t draw, int rows, int cols, std::int32_t bound)
{
    const std::int64_t parts[] = {cell / (std::int64_t{rows} * cols), cell / cols % rows, cell % cols};
    const auto value = static_cast<std::int32_t>(parts[draw % 3]);
    EXPECT_LT(value, bound) << "the bounds came in an unexpected order";
    return value;
}

// Hands out the cells in board order, one per attempt, so no attempt is ever dropped and
// the number of attempts tells how many cells were drawn.
class InBoardOrder : public RandomSource {
public:
    InBoardOrder(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    std::int64_t draws = 0;

    void Reseed() override { draws = 0; }
    std::int32_t Below(std::int32_t n) override
    {
        const std::int64_t draw = draws++;
        return drawFor(draw / 3, draw, m_rows, m_cols, n);
    }

private:
    int m_rows, m_cols;
};

struct DrawnCells {
    int depth, rows, cols, mines;
    int drawn;          // cells the attempts chose
    bool drawsMines;    // whether those cells get the mines or are the safe ones
    friend void PrintTo(const DrawnCells& c, std::ostream* os)
    {
        *os << c.depth << "x" << c.rows << "x" << c.cols << " with " << c.mines << " mines";
    }
};

class DrawnCellsTest : public testing::TestWithParam<DrawnCells> {};

TEST_P(DrawnCellsTest, DrawsWhicheverIsFewerOnALargeBlockAndAlwaysTheMinesOnAnEditorLevel)
{
    const DrawnCells& p = GetParam();
    FakeWindow window;
    auto source = std::make_unique<InBoardOrder>(p.rows, p.cols);
    InBoardOrder& order = *source;
    Game game(window, std::move(source));
    game.AllocateBoard(p.depth, p.rows, p.cols);
    game.NewBoard(p.depth, p.rows, p.cols, p.mines);

    EXPECT_EQ(order.draws, 3 * std::int64_t{p.drawn});
    const std::vector<CellCode> codes = boardCodes(game);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool drawn = i < std::size_t(p.drawn);
        ASSERT_EQ(codes[i] == CellMine, drawn == p.drawsMines) << "cell " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LargeBlockAndEditorLevel, DrawnCellsTest,
    testing::Values(DrawnCells{3, 200, 200, 60000, 60000, true},     // half the cells
                    DrawnCells{3, 200, 200, 60001, 59999, false},    // one mine more than half
                    DrawnCells{3, 200, 200, 119999, 1, false},       // all but one
                    DrawnCells{100, 20, 20, 39999, 39999, true},     // the editor's largest, all but one
                    DrawnCells{3, 3, 3, 14, 14, true}));             // more than half of a small board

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

// Answers, over its runs, every sequence of `attempts` attempts exactly once, each attempt
// one cell of the block. A placement that needs more attempts than that marks the run as
// unfinished and is walked on through the cells in order so it still ends.
class EveryDrawSequence : public RandomSource {
public:
    EveryDrawSequence(int depth, int rows, int cols, int attempts)
        : m_rows(rows), m_cols(cols), m_cells(depth * rows * cols), m_attempts(attempts)
    {
        runs = 1;
        for (int a = 0; a < attempts; ++a)
            runs *= m_cells;
    }
    std::int64_t runs;
    bool unfinished = false;

    void start(std::int64_t run)
    {
        m_run = run;
        m_draw = 0;
        unfinished = false;
    }
    void Reseed() override {}
    std::int32_t Below(std::int32_t n) override
    {
        const int attempt = m_draw / 3;
        std::int64_t cell;
        if (attempt < m_attempts) {
            cell = m_run;
            for (int a = 0; a < attempt; ++a)
                cell /= m_cells;
            cell %= m_cells;
        } else {
            unfinished = true;
            cell = (attempt - m_attempts) % m_cells;
        }
        return drawFor(cell, m_draw++, m_rows, m_cols, n);
    }

private:
    int m_rows, m_cols, m_cells, m_attempts;
    std::int64_t m_run = 0;
    int m_draw = 0;
};

struct ScatterCase {
    CellCode code;   // what is scattered
    CellCode over;   // what every cell held before
    int count;
    friend void PrintTo(const ScatterCase& c, std::ostream* os)
    {
        *os << c.count << " of code " << int(c.code) << " over " << int(c.over);
    }
};

class ScatterTest : public testing::TestWithParam<ScatterCase> {};

// Over every sequence of a few attempts on a 3 x 1 x 2 block, each choice of cells comes
// out equally often: no cell is favoured, and a dropped attempt is drawn again from
// scratch rather than moved to a free cell nearby.
TEST_P(ScatterTest, EveryChoiceOfCellsIsEquallyLikely)
{
    constexpr int Depth = 3, Rows = 1, Cols = 2, Cells = Depth * Rows * Cols;
    const ScatterCase& p = GetParam();
    EveryDrawSequence source(Depth, Rows, Cols, p.count + 2);
    std::map<std::vector<CellCode>, int> seen;
    for (std::int64_t run = 0; run < source.runs; ++run) {
        source.start(run);
        std::vector<CellCode> block(Cells, p.over);
        scatter(block, Depth, Rows, Cols, p.code, p.count, source);
        ASSERT_EQ(std::count(block.begin(), block.end(), p.code), p.count);
        if (!source.unfinished)
            ++seen[block];
    }

    int choices = 1;  // Cells choose count
    for (int k = 0; k < p.count; ++k)
        choices = choices * (Cells - k) / (k + 1);
    ASSERT_EQ(static_cast<int>(seen.size()), choices);
    const int each = seen.begin()->second;
    for (const auto& [block, times] : seen)
        EXPECT_EQ(times, each) << testing::PrintToString(block);
}

INSTANTIATE_TEST_SUITE_P(MinesOrSafeCells, ScatterTest,
                         testing::Values(ScatterCase{CellMine, 0, 1}, ScatterCase{CellMine, 0, 2},
                                         ScatterCase{CellMine, 0, 3}, ScatterCase{0, CellMine, 1},
                                         ScatterCase{0, CellMine, 2}, ScatterCase{0, CellMine, 3}));

struct RandomBoard {
    int depth, rows, cols, mines;
    friend void PrintTo(const RandomBoard& b, std::ostream* os)
    {
        *os << b.depth << "x" << b.rows << "x" << b.cols << " with " << b.mines << " mines";
    }
};

class RandomBoardTest : public testing::TestWithParam<RandomBoard> {};

// Large blocks whose mines are drawn and whose safe cells are drawn, and narrow ones
// where no cube lies wholly inside the block.
TEST_P(RandomBoardTest, EveryCountAgreesWithTheMines)
{
    const RandomBoard& b = GetParam();
    FakeWindow window;
    Game game(window, std::make_unique<SeededRandom>(7));
    game.AllocateBoard(b.depth, b.rows, b.cols);
    game.NewBoard(b.depth, b.rows, b.cols, b.mines);
    EXPECT_EQ(minesOn(game), b.mines);
    expectCountsAgreeWithMines(game);
}

INSTANTIATE_TEST_SUITE_P(LargeAndNarrow, RandomBoardTest,
                         testing::Values(RandomBoard{3, 110, 200, 6600}, RandomBoard{3, 110, 200, 59400},
                                         RandomBoard{5, 1, 7, 20}, RandomBoard{4, 2, 9, 50}));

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
