// Engine benchmarks: a flood over the largest level, the floor any flood pays, new boards up to the largest block.
#include "bench/engine/CountingWindow.h"
#include "engine/Game.h"
#include "engine/Walks.h"

#include <benchmark/benchmark.h>

namespace brinova {
namespace {

constexpr int Depth = 100;
constexpr int Rows = 20;
constexpr int Cols = 20;

using bench::CountingWindow;

// Puts the one mine in the middle of the block: layer 50, row 10, column 10.
class MiddleMine final : public RandomSource {
public:
    void Reseed() override { m_draw = 0; }
    std::int32_t Below(std::int32_t n) override { return (m_draw++ % 3 == 0) ? 49 % n : 9 % n; }

private:
    int m_draw = 0;
};

// A game on an allocated largest board.
struct LargestBoard {
    explicit LargestBoard(std::unique_ptr<RandomSource> random = nullptr) : game(window, std::move(random))
    {
        game.AllocateBoard(Depth, Rows, Cols);
    }
    CountingWindow window;
    Game game;
};

void BM_FloodLargestBoard(benchmark::State& state)
{
    LargestBoard board(std::make_unique<MiddleMine>());
    Game& game = board.game;
    CountingWindow& window = board.window;
    for (auto _ : state) {
        state.PauseTiming();
        game.NewBoard(Depth, Rows, Cols, 1);
        game.StartGame();
        window.calls = 0;
        state.ResumeTiming();
        game.PressCell(1, 0, MouseButton::Left);
    }
    if (game.CellsToOpen != 0)
        state.SkipWithError("the press did not open the whole board");
    state.counters["window_calls_per_press"] = static_cast<double>(window.calls);
}
BENCHMARK(BM_FloodLargestBoard)->Unit(benchmark::kMicrosecond);

void BM_VisitEveryCube(benchmark::State& state)
{
    LargestBoard board(std::make_unique<MiddleMine>());
    Game& game = board.game;
    game.NewBoard(Depth, Rows, Cols, 1);
    for (auto _ : state) {
        unsigned sum = 0;
        for (int l = 1; l <= Depth; ++l)
            for (int r = 1; r <= Rows; ++r)
                for (int c = 1; c <= Cols; ++c)
                    for (int dl = -1; dl <= 1; ++dl)
                        for (int dr = -1; dr <= 1; ++dr)
                            for (int dc = -1; dc <= 1; ++dc)
                                sum += game.CellAt(l + dl, r + dr, c + dc);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VisitEveryCube)->Unit(benchmark::kMicrosecond);

// Argument: the mines; all cells but one is the most a level from the editor can hold, and
// such a board still draws its mines one by one.
void BM_NewBoardLargest(benchmark::State& state)
{
    LargestBoard board;
    Game& game = board.game;
    const auto mines = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        game.NewBoard(Depth, Rows, Cols, mines);
}
BENCHMARK(BM_NewBoardLargest)->Arg(10000)->Arg(1)->Arg(Depth * Rows * Cols - 1)->Unit(benchmark::kMicrosecond);

// The largest block the level check accepts, which only a levels file edited by hand can ask for.
constexpr int Side = MaxDimension;
constexpr std::int32_t LargestBlockCells = Side * Side * Side;

// Safe cells of the board, so a run that laid out the wrong board is reported.
std::int64_t safeCells(const Game& game)
{
    std::int64_t safe = 0;
    forEachCell(game.Depth, game.Rows, game.Cols, [&](std::int32_t l, std::int32_t r, std::int32_t c) {
        safe += game.CellAt(l, r, c) != CellMine;
    });
    return safe;
}

// Argument: the mines. Half of the cells is the most attempts drawing the mines can take,
// about cells x ln 2; with one mine more the safe cells are drawn.
void BM_NewBoardLargestBlock(benchmark::State& state)
{
    CountingWindow window;
    Game game(window);
    game.AllocateBoard(Side, Side, Side);
    const auto mines = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        game.NewBoard(Side, Side, Side, mines);
    if (safeCells(game) != LargestBlockCells - mines)
        state.SkipWithError("wrong number of mines");
}
BENCHMARK(BM_NewBoardLargestBlock)
    ->Arg(LargestBlockCells / 10)
    ->Arg(1)
    ->Arg(LargestBlockCells / 2)
    ->Arg(LargestBlockCells / 2 + 1)
    ->Unit(benchmark::kMillisecond);

// Every cell but one a mine, on a deep hand-made level: drawing the mines one by one would
// spend almost every attempt on a cell that already holds one.
void BM_NewBoardDense(benchmark::State& state)
{
    constexpr int Layers = 100;
    constexpr std::int32_t Cells = Layers * Side * Side;
    CountingWindow window;
    Game game(window);
    game.AllocateBoard(Layers, Side, Side);
    for (auto _ : state)
        game.NewBoard(Layers, Side, Side, Cells - 1);
    if (safeCells(game) != 1)
        state.SkipWithError("not exactly one safe cell");
}
BENCHMARK(BM_NewBoardDense)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brinova
