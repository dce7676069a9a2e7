// A right press measured as the player meets it, under a real X server: from the button going
// down at the server until the flag and the mine counter are on the server's screen, for the
// game beside the bare widget that repaints one cell. Runs on a private Xvfb of its own.
#include "bench/window/BenchSupport.h"
#include "bench/window/PressSupport.h"
#include "bench/window/XSession.h"
#include "window/LayerPanel.h"

#include <QApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using brinova::bench::BareCell;
using brinova::bench::GameWalk;
using brinova::bench::Paints;
using brinova::bench::PrivateXServer;
using brinova::bench::XUser;
using brinova::bench::roundTrip;
using Clock = std::chrono::steady_clock;

// The program's own connection, where Qt sends what it paints; looked up once, outside
// the timed presses.
xcb_connection_t* qtConnection()
{
    static xcb_connection_t* const connection = [] {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
            qFatal("not running on X");
        return x11->connection();
    }();
    return connection;
}

// Handles events, waiting for them, until `done` holds. A step that never reaches the
// screen ends the program (SIGALRM) instead of hanging the benchmark run.
template <typename Done>
void handleUntil(Done done)
{
    alarm(10);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    alarm(0);
}

// Puts the pointer over `target` at `at` and lets the window answer the move (hover
// looks, the game's frames) and paint it all, so the timed press starts from rest.
void pointAt(XUser& user, QWidget* target, QPoint at, Paints& seen)
{
    const std::int64_t before = seen.moves;
    if (!user.moveTo(target->mapToGlobal(at)))
        return;
    handleUntil([&] { return seen.moves > before; });
    brinova::bench::settle();
    roundTrip(qtConnection());
}

// The program's processor time (all its threads, in the kernel too), in microseconds:
// what a press costs the program itself, whatever else the machine runs meanwhile.
double processorMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The elapsed and the processor time of presses, in microseconds.
struct PressTimes {
    std::vector<double> elapsed;
    std::vector<double> processor;
};

// One timed right click: from the button going down at the server until every widget
// of `painted` has painted, the first of them has had the release, Qt has sent the
// pixels and the server has taken them.
// Then, untimed, the screen is read back to check that each of `changed` (global) did change.
void timedClick(PressTimes& times, XUser& user, std::initializer_list<Paints*> painted,
                const std::vector<QRect>& changed)
{
    std::vector<std::vector<std::uint8_t>> before;
    for (const QRect& area : changed)
        before.push_back(user.pixels(area));
    std::vector<std::int64_t> paints;
    for (const Paints* p : painted)
        paints.push_back(p->count);
    const Paints& released = **painted.begin();
    const std::int64_t releases = released.releases;
    const double cpu0 = processorMicroseconds();
    const auto t0 = Clock::now();
    user.rightClick();
    handleUntil([&] {
        std::size_t i = 0;
        for (const Paints* p : painted) {
            if (p->count == paints[i++])
                return false;
        }
        return released.releases > releases;
    });
    roundTrip(qtConnection());
    const auto t1 = Clock::now();
    times.processor.push_back(processorMicroseconds() - cpu0);
    times.elapsed.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    std::size_t i = 0;
    for (const QRect& area : changed) {
        if (user.pixels(area) == before[i++])
            qFatal("a press left part of the screen unchanged");
    }
}

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QRect globalRect(const QWidget* widget, QRect local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// The medians of the elapsed times, and the means of the elapsed and processor times, of
// `times` and of `bare`, as counters named with `prefix`.
void setRatios(benchmark::State& state, const std::string& prefix, const PressTimes& times, const PressTimes& bare)
{
    state.counters[prefix + "ratio"] = mean(times.elapsed) / mean(bare.elapsed);
    state.counters[prefix + "median_ratio"] = median(times.elapsed) / median(bare.elapsed);
    state.counters[prefix + "cpu_ratio"] = mean(times.processor) / mean(bare.processor);
}

// The game's press and the bare widget's taken in turn, so both meet the same load on a
// busy machine: the time is the game's press, `bare_us` the bare widget's, `ratio` their
// quotient. Steadier when the machine is busy: the medians (`game_median_us`,
// `bare_median_us`, `median_ratio`) and the program's processor time per press
// (`game_cpu_us`, `bare_cpu_us`, `cpu_ratio`). The pointer's moves are not timed.
// The `counted_` ratios set the game beside a bare widget that also repaints a box
// where the game has its mine counter: the two rectangles a flag has to put on the
// screen, against the one of `ratio`.
void BM_XRightPressGameOverBare(benchmark::State& state)
{
    XUser user;
    GameWalk game;
    BareCell bare;
    BareCell counted(true);
    // One below the other on the screen, apart: the pointer is never over two.
    game.window().move(0, 0);
    brinova::bench::showExposed(game.window());
    int top = game.window().frameGeometry().bottom() + 40;
    for (BareCell* b : {&bare, &counted}) {
        // The pointer's arrival is seen as a move, as it is on the game's panels.
        b->setMouseTracking(true);
        // A press on a window that is not active makes Qt activate it, and the change of
        // active window costs far more than a press. The player presses the active game
        // window, so the game stays active and the bare windows never take the focus.
        b->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        b->move(0, top);
        brinova::bench::showExposed(*b);
        top = b->frameGeometry().bottom() + 40;
    }
    game.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&game.window()))
        qFatal("the game window never became active");
    brinova::bench::settle();
    const QWidget* counter = game.window().findChild<QWidget*>(QStringLiteral("Label1"));
    PressTimes gameTimes;
    PressTimes bareTimes;
    PressTimes countedTimes;
    auto pressGame = [&] {
        if (game.allFlagged())
            game.restart();
        brinova::LayerPanel* panel = game.panel();
        const QPoint at = game.point();
        pointAt(user, panel, at, game.cells);
        const QRect cell = globalRect(panel, QRect(at - QPoint(8, 8), QSize(16, 16)));
        timedClick(gameTimes, user, {&game.cells, &game.label},
                   {cell, globalRect(counter, counter->rect())});
        game.advance();
    };
    // Two points of the bare cell, taken in turn: a press where the last one fell would
    // be a double click, which the game's walk, moving from cell to cell, never makes.
    const std::array<QPoint, 2> barePoints{BareCell::cell().topLeft() + QPoint(2, 2),
                                           BareCell::cell().bottomRight() - QPoint(2, 2)};
    // The windows stay where they were put: what a press changes is placed on the screen once.
    auto barePress = [&](BareCell& b, PressTimes& times, std::initializer_list<QRect> changed) {
        std::vector<QRect> onScreen;
        for (const QRect& area : changed)
            onScreen.push_back(globalRect(&b, area));
        return [&b, &times, onScreen, next = std::size_t{0}, &barePoints, &user]() mutable {
            pointAt(user, &b, barePoints[next], b.paints);
            next = 1 - next;
            timedClick(times, user, {&b.paints}, onScreen);
        };
    };
    std::array<std::function<void()>, 3> presses{
        pressGame, barePress(bare, bareTimes, {BareCell::cell()}),
        barePress(counted, countedTimes, {BareCell::cell(), BareCell::counterBox()})};
    // Each goes first in turn, so none always follows another's traffic.
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < presses.size(); ++i)
            presses[(first + i) % presses.size()]();
        first = (first + 1) % presses.size();
        state.SetIterationTime(gameTimes.elapsed.back() / 1e6);
    }
    state.counters["bare_us"] = mean(bareTimes.elapsed);
    state.counters["game_median_us"] = median(gameTimes.elapsed);
    state.counters["bare_median_us"] = median(bareTimes.elapsed);
    state.counters["game_cpu_us"] = mean(gameTimes.processor);
    state.counters["bare_cpu_us"] = mean(bareTimes.processor);
    setRatios(state, "", gameTimes, bareTimes);
    state.counters["counted_us"] = mean(countedTimes.elapsed);
    setRatios(state, "counted_", gameTimes, countedTimes);
}
BENCHMARK(BM_XRightPressGameOverBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseManualTime();

}  // namespace

int main(int argc, char* argv[])
{
    PrivateXServer server;
    if (server.display().empty()) {
        std::printf("bench_xpress: skipped, Xvfb could not be started (is the xvfb package installed?)\n");
        return 0;
    }
    // Whatever platform the caller asked the other benchmarks for, this one is X.
    qputenv("DISPLAY", server.display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return brinova::bench::runBenchmarks(argc, argv);
}
