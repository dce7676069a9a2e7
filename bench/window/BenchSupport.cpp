// The window benchmarks' play directory and event-loop helpers.
#include "bench/window/BenchSupport.h"

#include "engine/Game.h"
#include "window/LayerPanel.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <benchmark/benchmark.h>

namespace brinova::bench {

// The temporary directory is made with the object, before this body runs, and the file is closed
// before the working directory moves into it, so the whole text is written to disk by the time
// anything opens Levels.txt there.
PlayDir::PlayDir(const std::string& levels)
{
    QFile file(m_dir.filePath(QStringLiteral("Levels.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(levels.data(), static_cast<qint64>(levels.size())) < 0)
        qFatal("cannot write the levels file");
    file.close();
    // Kept so that the destructor can return to where the run was.
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

PlayDir::~PlayDir()
{
    // The body runs before the members are destroyed, so the run leaves the temporary directory
    // before QTemporaryDir removes it.
    QDir::setCurrent(m_previous);
}

std::string levelEntry(const std::string& name, const std::string& numbers)
{
    // For example, levelEntry("Small", "3 3 3 1") gives "Small\r\n3 3 3 1 09999\r\n", then twelve
    // spaces and "\r\n".
    return name + "\r\n" + numbers + " 09999\r\n" + std::string(12, ' ') + "\r\n";
}

void showExposed(QWidget& widget)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        qFatal("the window was never exposed");
}

void paintPending()
{
    QApplication::processEvents();
}

void settle()
{
    paintPending();
    paintPending();
}

void timeFirstCellPresses(benchmark::State& state, MainWindow& window, void (*drain)())
{
    LayerPanel* first = window.panel(1);
    std::int64_t opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.RestartGame();
        // The restart's paints are drained while the timer is paused, and the count is taken after
        // them, so only the press and its own painting are timed.
        drain();
        const std::int32_t before = window.game().CellsToOpen;
        state.ResumeTiming();
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, 8));
        drain();
        state.PauseTiming();
        opened += before - window.game().CellsToOpen;
        state.ResumeTiming();
    }
    // kAvgIterations divides the total by the iterations, so the counter reads as the cells opened
    // by one press.
    state.counters["cells_opened"] = benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kAvgIterations);
}

int runBenchmarks(int argc, char* argv[])
{
    // The application is made first and lives through every benchmark, since every widget the
    // benchmarks create needs it.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace brinova::bench
