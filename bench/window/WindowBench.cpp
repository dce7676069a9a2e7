// Benchmarks of the main window: a change of level, a full repaint of the shown layers, the largest flood,
// and a flag set by a right press beside a bare widget that repaints one cell on a press.
#include "bench/window/BenchSupport.h"
#include "engine/Game.h"
#include "window/LayerPanel.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using brinova::TForm1;
using brinova::TMultiBtn;
using brinova::bench::LastCellMine;
using brinova::bench::PlayDir;
using brinova::bench::levelEntry;
using brinova::bench::paintPending;

// Always the same boards: the mines of a level fall where a fixed sequence says.
class FixedRandom : public brinova::RandomSource {
public:
    void Reseed() override { m_state = 12345; }
    std::int32_t Below(std::int32_t n) override
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<std::int32_t>((m_state >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t m_state = 12345;
};

// The window sized for level 2 (start-up keeps the designed size, too small for 20 x 20).
std::unique_ptr<TForm1> shownWindow(std::unique_ptr<brinova::RandomSource> random)
{
    auto window = std::make_unique<TForm1>(std::move(random));
    window->SwitchLevel(2);
    brinova::bench::showExposed(*window);
    paintPending();
    return window;
}

// Counts the paint events the given widgets receive, to show that each step is really painted.
class Paints : public QObject {
public:
    explicit Paints(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets)
            w->installEventFilter(this);
    }
    std::int64_t count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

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
    TMultiBtn* middle = window->panel(2);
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

std::string shippedLevels()
{
    QFile file(QStringLiteral(BRINOVA_SHIPPED_LEVELS));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the shipped levels file");
    return file.readAll().toStdString();
}

// The game at start-up on the shipped level 2 (10 x 10), right-pressing hidden
// cells: each press runs from the mouse event until the flag and the mine counter
// are painted. The presses walk the 300 shown cells; when all carry a flag the
// game is restarted, which the benchmarks leave out of their time.
class GamePresses {
public:
    GamePresses() : m_dir(shippedLevels()), m_window(std::make_unique<FixedRandom>())
    {
        brinova::bench::showExposed(m_window);
        paintPending();
        m_cols = m_window.game().Cols;
        m_perPanel = m_window.game().Rows * m_cols;
    }
    bool allFlagged() const { return m_next == 3 * m_perPanel; }
    void restart()
    {
        m_window.RestartGame();
        paintPending();
        m_next = 0;
    }
    void press()
    {
        TMultiBtn* panel = m_window.panel(1 + m_next / m_perPanel);
        const int index = m_next % m_perPanel;
        const QPoint at(index % m_cols * TMultiBtn::CellSize + 8, index / m_cols * TMultiBtn::CellSize + 8);
        pressAt(panel, at, panel->mapToGlobal(at), Qt::RightButton);
        paintPending();
        ++m_next;
    }

private:
    PlayDir m_dir;
    TForm1 m_window;

public:
    // After the window: members are made in this order.
    Paints cells{m_window.panel(1), m_window.panel(2), m_window.panel(3)};
    Paints label{m_window.findChild<QWidget*>(QStringLiteral("Label1"))};

private:
    int m_cols = 0;
    int m_perPanel = 0;
    int m_next = 0;
};

// The floor of a press: a bare widget of the game window's size that paints one
// raised 16-pixel cell again on every press, as the bare start-up window draws its cells.
class BareCell : public QWidget {
public:
    BareCell()
    {
        setFixedSize(562, 256);
        setAttribute(Qt::WA_OpaquePaintEvent);
        brinova::bench::showExposed(*this);
        paintPending();
    }
    void press()
    {
        pressAt(this, QPoint(32, 47), m_global, Qt::RightButton);
        paintPending();
    }
    Paints paints{this};

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        m_flag = !m_flag;
        update(cell());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect c = cell();
        p.fillRect(c, QColor(0xC0, 0xC0, 0xC0));
        p.fillRect(QRect(c.left(), c.top(), 16, 1), Qt::white);
        p.fillRect(QRect(c.left(), c.top(), 1, 16), Qt::white);
        p.fillRect(QRect(c.left(), c.bottom(), 16, 1), Qt::black);
        p.fillRect(QRect(c.right(), c.top(), 1, 16), Qt::black);
        if (m_flag)
            p.fillRect(c.adjusted(3, 3, -6, -8), Qt::red);
    }

private:
    static QRect cell() { return QRect(24, 39, 16, 16); }
    QPoint m_global = mapToGlobal(QPoint(32, 47));
    bool m_flag = false;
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
    BareCell bare;
    for (auto _ : state)
        bare.press();
    state.counters["cell_paints"] = benchmark::Counter(static_cast<double>(bare.paints.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RightPressBareCell)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The two presses taken in turn, so both meet the same load on a busy machine:
// the time is the game's press, `bare_us` the bare widget's, `ratio` game / bare.
void BM_RightPressGameOverBare(benchmark::State& state)
{
    GamePresses game;
    BareCell bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{};
    Clock::duration bareTime{};
    for (auto _ : state) {
        if (game.allFlagged())
            game.restart();
        const auto t0 = Clock::now();
        game.press();
        const auto t1 = Clock::now();
        bare.press();
        const auto t2 = Clock::now();
        gameTime += t1 - t0;
        bareTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(gameTime) / std::chrono::duration<double>(bareTime);
}
BENCHMARK(BM_RightPressGameOverBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseManualTime();

}  // namespace
