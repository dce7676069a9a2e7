// The largest level the check accepts, 100 x 254 x 254, in the main window: how long each step holds the window.
#include "bench/engine/CountingWindow.h"
#include "bench/window/BenchSupport.h"
#include "engine/Game.h"
#include "window/LayerPanel.h"
#include "window/MainWindow.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using brinova::MainWindow;
using brinova::LayerPanel;
using brinova::bench::LastCellMine;
using brinova::bench::settle;

// The most cells the level check accepts (MaxCells), in the widest layers.
constexpr int Depth = 100;
constexpr int Side = 254;

// A levels file whose level 1 is small and level 2 the largest.
std::string largestLevels()
{
    using brinova::bench::levelEntry;
    return levelEntry("Small", "3 3 3 1")
         + levelEntry("Largest", std::to_string(Depth) + ' ' + std::to_string(Side) + ' ' + std::to_string(Side) + " 1");
}

std::unique_ptr<MainWindow> shownWindow()
{
    auto window = std::make_unique<MainWindow>(std::make_unique<LastCellMine>());
    brinova::bench::showExposed(*window);
    settle();
    return window;
}

// Start-up keeps the window's designed size; the switch to level 2 sizes it for the largest layers.
std::unique_ptr<MainWindow> sizedForLargest()
{
    auto window = shownWindow();
    window->SwitchLevel(2);
    settle();
    return window;
}

// A window that only counts: what the engine alone costs, to tell the window's share.
using brinova::bench::CountingWindow;

// The engine's part of a start-up or a switch: the board allocated and laid out.
void BM_LargestEngineNewBoard(benchmark::State& state)
{
    CountingWindow window;
    brinova::Game game(window, std::make_unique<LastCellMine>());
    for (auto _ : state) {
        game.ReleaseBoard();
        game.AllocateBoard(Depth, Side, Side);
        game.NewBoard(Depth, Side, Side, 1);
    }
}
BENCHMARK(BM_LargestEngineNewBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine's part of the flooding press: every cell but the mine opened.
void BM_LargestEngineFlood(benchmark::State& state)
{
    CountingWindow window;
    brinova::Game game(window, std::make_unique<LastCellMine>());
    game.AllocateBoard(Depth, Side, Side);
    for (auto _ : state) {
        state.PauseTiming();
        game.NewBoard(Depth, Side, Side, 1);
        game.StartGame();
        state.ResumeTiming();
        game.PressCell(1, 0, brinova::MouseButton::Left);
    }
    state.counters["cells_left"] = game.CellsToOpen;
}
BENCHMARK(BM_LargestEngineFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up on the largest level: the window's creation (the board laid out by the
// engine included), its first showing and painting.
void BM_LargestStartUp(benchmark::State& state)
{
    brinova::bench::PlayDir dir(largestLevels());
    for (auto _ : state) {
        auto window = shownWindow();
        state.PauseTiming();
        if (!window->game().HasBoard())
            state.SkipWithError("the largest level did not start");
        window.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargestStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole switch to the largest level, from a small one, painted.
void BM_LargestSwitch(benchmark::State& state)
{
    brinova::bench::PlayDir dir(largestLevels());
    auto window = shownWindow();
    for (auto _ : state) {
        state.PauseTiming();
        window->SwitchLevel(1);
        settle();
        state.ResumeTiming();
        if (!window->SwitchLevel(2))
            state.SkipWithError("the switch failed");
        settle();
    }
    state.counters["client_w"] = window->width();
    state.counters["client_h"] = window->height();
}
BENCHMARK(BM_LargestSwitch)->Unit(benchmark::kMillisecond)->Iterations(3);

// A left press on the first cell floods all the block but the mine; the three shown
// layers are repainted.
void BM_LargestPressFlood(benchmark::State& state)
{
    brinova::bench::PlayDir dir(largestLevels());
    auto window = sizedForLargest();
    brinova::bench::timeFirstCellPresses(state, *window, settle);
}
BENCHMARK(BM_LargestPressFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

// A right press sets a flag, and the next takes it back; each painted.
void BM_LargestRightPress(benchmark::State& state)
{
    brinova::bench::PlayDir dir(largestLevels());
    auto window = sizedForLargest();
    LayerPanel* middle = window->panel(2);
    const QPoint cell((Side / 2) * LayerPanel::CellSize + 8, (Side / 2) * LayerPanel::CellSize + 8);
    for (auto _ : state) {
        QTest::mouseClick(middle, Qt::RightButton, {}, cell);
        settle();
    }
}
BENCHMARK(BM_LargestRightPress)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
