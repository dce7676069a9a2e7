// Benchmarks of the main window: a change of level, a full repaint of the shown layers, the largest flood,
// and a flag set by a right press beside a bare widget that repaints one cell on a press.
#include "bench/window/BenchSupport.h"
#include "bench/window/PressSupport.h"
#include "engine/Game.h"
#include "window/LayerPanel.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using brinova::MainWindow;
using brinova::LayerPanel;
using brinova::bench::BareCell;
using brinova::bench::FixedRandom;
using brinova::bench::GameWalk;
using brinova::bench::LastCellMine;
using brinova::bench::Paints;
using brinova::bench::PlayDir;
using brinova::bench::levelEntry;
using brinova::bench::paintPending;

// The window sized for level 2 (start-up keeps the designed size, too small for 20 x 20).
std::unique_ptr<MainWindow> shownWindow(std::unique_ptr<brinova::RandomSource> random)
{
    auto window = std::make_unique<MainWindow>(std::move(random));
    window->SwitchLevel(2);
    brinova::bench::showExposed(*window);
    paintPending();
    return window;
}

void BM_SwitchLevel20x20(benchmark::State& state)
{
    PlayDir dir(levelEntry("A", "3 20 20 60") + levelEntry("B", "3 10 10 20"));
    auto window = shownWindow(std::make_unique<FixedRandom>());
    Paints counter{window->panel(1), window->panel(2), window->panel(3)};
    for (auto _ : state) {
        window->SwitchLevel(1);
        paintPending();
    }
    state.counters["panel_paints"] = benchmark::Counter(static_cast<double>(counter.count), benchmark::Counter::kAvgIterations);
    state.counters["client_w"] = window->width();
}
BENCHMARK(BM_SwitchLevel20x20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RepaintLayers20x20(benchmark::State& state)
{
    PlayDir dir(levelEntry("A", "3 10 10 20") + levelEntry("B", "3 20 20 60"));
    auto window = shownWindow(std::make_unique<FixedRandom>());
    // A board with opened numbers, blanks and flags on all three shown layers.
    LayerPanel* middle = window->panel(2);
    QTest::mouseClick(middle, Qt::RightButton, {}, QPoint(8, 8));
    QTest::mouseClick(middle, Qt::LeftButton, {}, QPoint(160 + 8, 160 + 8));
    Paints counter{window->panel(1), window->panel(2), window->panel(3)};
    // RepaintLayers only asks to paint cells whose look changed; every cell is
    // painted here anyway, the worst case of a scroll.
    for (auto _ : state) {
        window->RepaintLayers();
        for (int p = 1; p <= 3; ++p)
            window->panel(p)->repaint();
        paintPending();
    }
    state.counters["panel_paints"] = benchmark::Counter(static_cast<double>(counter.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RepaintLayers20x20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PressFloodLargest(benchmark::State& state)
{
    PlayDir dir(levelEntry("A", "3 3 3 1") + levelEntry("B", "100 20 20 1"));
    auto window = shownWindow(std::make_unique<LastCellMine>());
    brinova::bench::timeFirstCellPresses(state, *window, paintPending);
}
BENCHMARK(BM_PressFloodLargest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A press as the window system delivers it: the button goes down and comes up at `at`.
void pressAt(QWidget* target, QPoint at, QPoint global, Qt::MouseButton button)
{
    QMouseEvent down(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// The game's walk, each right press sent straight to the panel: from the mouse
// event until the flag and the mine counter are painted.
class GamePresses : public GameWalk {
public:
    GamePresses()
    {
        brinova::bench::showExposed(window());
        paintPending();
    }
    void press()
    {
        LayerPanel* target = panel();
        const QPoint at = point();
        pressAt(target, at, target->mapToGlobal(at), Qt::RightButton);
        paintPending();
        advance();
    }
};

// The bare widget, pressed the same way.
class BarePresses : public BareCell {
public:
    explicit BarePresses(bool counter = false) : BareCell(counter)
    {
        brinova::bench::showExposed(*this);
        paintPending();
    }
    void press()
    {
        pressAt(this, point(), m_global, Qt::RightButton);
        paintPending();
    }

private:
    QPoint m_global = mapToGlobal(point());
};

void BM_RightPressFlag10x10(benchmark::State& state)
{
    GamePresses game;
    for (auto _ : state) {
        if (game.allFlagged()) {
            state.PauseTiming();
            game.restart();
            state.ResumeTiming();
        }
        game.press();
    }
    state.counters["cell_paints"] = benchmark::Counter(static_cast<double>(game.cells.count), benchmark::Counter::kAvgIterations);
    state.counters["label_paints"] = benchmark::Counter(static_cast<double>(game.label.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RightPressFlag10x10)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_RightPressBareCell(benchmark::State& state)
{
    BarePresses bare;
    for (auto _ : state)
        bare.press();
    state.counters["cell_paints"] = benchmark::Counter(static_cast<double>(bare.paints.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RightPressBareCell)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The presses taken in turn, so all meet the same load on a busy machine: the time is
// the game's press, `bare_us` the bare widget's, `ratio` game / bare; `counted_us` and
// `counted_ratio` are those of a bare widget that also repaints the counter's box.
void BM_RightPressGameOverBare(benchmark::State& state)
{
    GamePresses game;
    BarePresses bare;
    BarePresses counted(true);
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{};
    Clock::duration bareTime{};
    Clock::duration countedTime{};
    for (auto _ : state) {
        if (game.allFlagged())
            game.restart();
        const auto t0 = Clock::now();
        game.press();
        const auto t1 = Clock::now();
        bare.press();
        const auto t2 = Clock::now();
        counted.press();
        const auto t3 = Clock::now();
        gameTime += t1 - t0;
        bareTime += t2 - t1;
        countedTime += t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(gameTime) / std::chrono::duration<double>(bareTime);
    state.counters["counted_us"] = std::chrono::duration<double, std::micro>(countedTime).count() / iterations;
    state.counters["counted_ratio"] = std::chrono::duration<double>(gameTime) / std::chrono::duration<double>(countedTime);
}
BENCHMARK(BM_RightPressGameOverBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseManualTime();

}  // namespace
