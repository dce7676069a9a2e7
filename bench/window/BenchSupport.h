// What the window benchmarks share: a play directory, showing and painting, the timed first-cell press, a last-cell mine.
#pragma once

#include "engine/RandomSource.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

class QWidget;

namespace brinova {
class MainWindow;
}

namespace brinova::bench {

// The mine of a one-mine level lies in its last cell, far from a press on the first
// cell, so that press floods every other cell of the block.
class LastCellMine : public RandomSource {
public:
    void Reseed() override {}
    std::int32_t Below(std::int32_t n) override { return n - 1; }
};

// A temporary working directory whose Levels.txt holds `levels`, current while the object lives.
class PlayDir {
public:
    explicit PlayDir(const std::string& levels);
    ~PlayDir();
    PlayDir(const PlayDir&) = delete;
    PlayDir& operator=(const PlayDir&) = delete;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// One entry of a levels file: the name, `numbers` (depth rows columns mines) with no
// record time yet, and a blank record holder.
std::string levelEntry(const std::string& name, const std::string& numbers);

// Shows the widget and waits until the window system has exposed it; a benchmark
// of a widget never shown would measure nothing, so that ends the program.
void showExposed(QWidget& widget);

// Paints what the last step left to paint, now, as the event loop would.
void paintPending();

// Everything the event loop owes the window (paints above all) is done now: a second
// pass also takes what the first one posted.
void settle();

// Times a left press on the first cell of the first shown layer, from the start of a
// restarted game, until `drain` has painted it; the restart is left out of the time.
// Counts the cells each press opened as `cells_opened`.
void timeFirstCellPresses(benchmark::State& state, MainWindow& window, void (*drain)());

// The body of every window benchmark's main(): one QApplication on the platform the
// environment names, then the benchmarks the command line selects.
int runBenchmarks(int argc, char* argv[]);

}  // namespace brinova::bench
