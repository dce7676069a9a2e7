// Benchmarks of the engine on the largest board: the flood of one press, the floor any flood pays, and mine placement.
#include "engine/Game.h"

#include <benchmark/benchmark.h>

namespace brinova {
namespace {

constexpr int Depth = 100;
constexpr int Rows = 20;
constexpr int Cols = 20;

// A window that only counts, so the figures are the engine's own.
class CountingWindow final : public WindowOps {
public:
    long calls = 0;
    void PaintCell(std::uint8_t, std::uint8_t, std::uint8_t, TPaintKind, std::int32_t) override { ++calls; }
    void RepaintLayers() override { ++calls; }
    void SetCaption(const std::string&) override { ++calls; }
    void SetMineCounter(const std::string&) override { ++calls; }
    void SetClock(bool) override { ++calls; }
    void ShowRecordEntry() override { ++calls; }
};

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
        game.SpeedButton7MouseDown(1, 0, MouseButton::Left);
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

void BM_NewBoardLargest(benchmark::State& state)
{
    LargestBoard board;
    Game& game = board.game;
    const auto mines = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        game.NewBoard(Depth, Rows, Cols, mines);
}
BENCHMARK(BM_NewBoardLargest)->Arg(10000)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brinova
