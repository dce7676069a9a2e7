// The largest level the check accepts, 100 x 254 x 254, in the main window: how long each step holds the window.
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

// The most cells the level check accepts (MaxCells), in the widest layers.
constexpr int Depth = 100;
constexpr int Side = 254;

// The one mine of the level lies in its last cell, far from the first cell pressed,
// so a press on the first cell floods every other cell of the block.
class LastCellMine : public brinova::RandomSource {
public:
    void Reseed() override {}
    std::int32_t Below(std::int32_t n) override { return n - 1; }
};

// A working directory whose level 1 is small and level 2 the largest, current while the object lives.
class LargestLevelDir {
public:
    LargestLevelDir()
    {
        const std::string blank(12, ' ');
        const std::string text = "Small\r\n3 3 3 1 09999\r\n" + blank + "\r\nLargest\r\n" + std::to_string(Depth) + ' '
                               + std::to_string(Side) + ' ' + std::to_string(Side) + " 1 09999\r\n" + blank + "\r\n";
        QFile file(m_dir.filePath(QStringLiteral("Levels.txt")));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0)
            qFatal("cannot write the levels file");
        file.close();
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    ~LargestLevelDir() { QDir::setCurrent(m_previous); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Everything the event loop owes the window (paints above all) is done now.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

std::unique_ptr<TForm1> shownWindow()
{
    auto window = std::make_unique<TForm1>(std::make_unique<LastCellMine>());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the window was never exposed");
    settle();
    return window;
}

// A window that only counts: what the engine alone costs, to tell the window's share.
class CountingWindow final : public brinova::WindowOps {
public:
    long calls = 0;
    void PaintCell(std::uint8_t, std::uint8_t, std::uint8_t, brinova::TPaintKind, std::int32_t) override { ++calls; }
    void RepaintLayers() override { ++calls; }
    void SetCaption(const std::string&) override { ++calls; }
    void SetMineCounter(const std::string&) override { ++calls; }
    void SetClock(bool) override { ++calls; }
    void ShowRecordEntry() override { ++calls; }
};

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
        game.SpeedButton7MouseDown(1, 0, brinova::MouseButton::Left);
    }
    state.counters["cells_left"] = game.CellsToOpen;
}
BENCHMARK(BM_LargestEngineFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up on the largest level: the window's creation (the board laid out by the
// engine included), its first showing and painting.
void BM_LargestStartUp(benchmark::State& state)
{
    LargestLevelDir dir;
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
    LargestLevelDir dir;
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
    LargestLevelDir dir;
    auto window = shownWindow();
    window->SwitchLevel(2);
    settle();
    TMultiBtn* first = window->panel(1);
    std::int64_t opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->RestartGame();
        settle();
        const std::int32_t before = window->game().CellsToOpen;
        state.ResumeTiming();
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, 8));
        settle();
        state.PauseTiming();
        opened += before - window->game().CellsToOpen;
        state.ResumeTiming();
    }
    state.counters["cells_opened"] = benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LargestPressFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

// A right press sets a flag, and the next takes it back; each painted.
void BM_LargestRightPress(benchmark::State& state)
{
    LargestLevelDir dir;
    auto window = shownWindow();
    window->SwitchLevel(2);
    settle();
    TMultiBtn* middle = window->panel(2);
    const QPoint cell((Side / 2) * TMultiBtn::CellSize + 8, (Side / 2) * TMultiBtn::CellSize + 8);
    for (auto _ : state) {
        QTest::mouseClick(middle, Qt::RightButton, {}, cell);
        settle();
    }
}
BENCHMARK(BM_LargestRightPress)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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
