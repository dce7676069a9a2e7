// Benchmarks of the main window: a change of level, a full repaint of the shown layers, and the largest flood.
#include "engine/Game.h"
#include "window/LayerPanel.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using brinova::TForm1;
using brinova::TMultiBtn;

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

// The largest level's one mine lies in the last cell, far from the pressed first cell.
class LastCellMine : public brinova::RandomSource {
public:
    void Reseed() override {}
    std::int32_t Below(std::int32_t n) override { return n - 1; }
};

// A working directory holding a levels file, current while the object lives.
class PlayDir {
public:
    explicit PlayDir(const std::string& levels)
    {
        QFile file(m_dir.filePath(QStringLiteral("Levels.txt")));
        file.open(QIODevice::WriteOnly);
        file.write(levels.data(), static_cast<qint64>(levels.size()));
        file.close();
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    ~PlayDir() { QDir::setCurrent(m_previous); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

std::string entry(const char* name, const char* numbers)
{
    return std::string(name) + "\r\n" + numbers + " 09999\r\n" + std::string(12, ' ') + "\r\n";
}

// The window sized for level 2 (start-up keeps the designed size, too small for 20 x 20).
std::unique_ptr<TForm1> shownWindow(std::unique_ptr<brinova::RandomSource> random)
{
    auto window = std::make_unique<TForm1>(std::move(random));
    window->SwitchLevel(2);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the window was never exposed");
    QApplication::processEvents();
    return window;
}

// Counts the paint events the panels receive, to show that each step is really painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(TForm1& window)
    {
        for (int p = 1; p <= 3; ++p)
            window.panel(p)->installEventFilter(this);
    }
    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Paints what the last step left to paint, now, as the event loop would.
void paintPending()
{
    QApplication::processEvents();
}

void BM_SwitchLevel20x20(benchmark::State& state)
{
    PlayDir dir(entry("A", "3 20 20 60") + entry("B", "3 10 10 20"));
    auto window = shownWindow(std::make_unique<FixedRandom>());
    PaintCounter counter(*window);
    for (auto _ : state) {
        window->SwitchLevel(1);
        paintPending();
    }
    state.counters["panel_paints"] = benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
    state.counters["client_w"] = window->width();
}
BENCHMARK(BM_SwitchLevel20x20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RepaintLayers20x20(benchmark::State& state)
{
    PlayDir dir(entry("A", "3 10 10 20") + entry("B", "3 20 20 60"));
    auto window = shownWindow(std::make_unique<FixedRandom>());
    // A board with opened numbers, blanks and flags on all three shown layers.
    TMultiBtn* middle = window->panel(2);
    QTest::mouseClick(middle, Qt::RightButton, {}, QPoint(8, 8));
    QTest::mouseClick(middle, Qt::LeftButton, {}, QPoint(160 + 8, 160 + 8));
    PaintCounter counter(*window);
    // RepaintLayers only asks to paint cells whose look changed; every cell is
    // painted here anyway, the worst case of a scroll.
    for (auto _ : state) {
        window->RepaintLayers();
        for (int p = 1; p <= 3; ++p)
            window->panel(p)->repaint();
        paintPending();
    }
    state.counters["panel_paints"] = benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RepaintLayers20x20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PressFloodLargest(benchmark::State& state)
{
    PlayDir dir(entry("A", "3 3 3 1") + entry("B", "100 20 20 1"));
    auto window = shownWindow(std::make_unique<LastCellMine>());
    TMultiBtn* first = window->panel(1);
    std::int64_t opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->RestartGame();
        paintPending();
        const std::int32_t before = window->game().CellsToOpen;
        state.ResumeTiming();
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, 8));
        paintPending();
        state.PauseTiming();
        opened += before - window->game().CellsToOpen;
        state.ResumeTiming();
    }
    state.counters["cells_opened"] = benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PressFloodLargest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
