// Start-up against the number of levels: the main window's creation and the records window's fill, offscreen.
#include "bench/window/BenchSupport.h"
#include "levelwindows/RecordsWindow.h"
#include "window/MainWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using brinova::MainWindow;
using brinova::RecordsWindow;

// A levels file of `levels` ordinary levels.
std::string levelsOfCount(std::int64_t levels)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(levels) * 40);
    for (std::int64_t level = 1; level <= levels; ++level) {
        // Level 2, where the game starts, is an ordinary 10 x 10 level.
        text += brinova::bench::levelEntry("Level" + std::to_string(level), level == 2 ? "3 10 10 15" : "3 9 9 10");
    }
    return text;
}

// What start-up does that depends on the file: the main window reads the level names
// (the Levels submenu) and level 2, the records window reads every row.
void BM_StartUp(benchmark::State& state)
{
    // 1 level is too few to start on: the file gets a second one to start on.
    const std::int64_t levels = std::max<std::int64_t>(state.range(0), 2);
    brinova::bench::PlayDir dir(levelsOfCount(levels));
    for (auto _ : state) {
        auto main = std::make_unique<MainWindow>();
        auto records = std::make_unique<RecordsWindow>();
        benchmark::DoNotOptimize(main.get());
        state.PauseTiming();
        if (!main->game().HasBoard() || records->rowCount() != levels)
            state.SkipWithError("start-up failed");
        records.reset();
        main.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetComplexityN(levels);
    state.counters["us_per_level"] = benchmark::Counter(
        static_cast<double>(levels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartUp)->Arg(1)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
