// What the press benchmarks share: fixed boards, the shipped levels, a paint counter, the game
// walking its hidden cells with right presses, and the bare widget that repaints one cell.
#pragma once

#include "bench/window/BenchSupport.h"
#include "window/MainWindow.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace brinova {
class LayerPanel;
}

namespace brinova::bench {

// Always the same boards: the mines of a level fall where a fixed sequence says.
class FixedRandom : public RandomSource {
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

// The levels file the game ships.
std::string shippedLevels();

// Counts the paint events (and the mouse events) the given widgets receive, to show
// that each step is really painted, and to wait until it is.
class Paints : public QObject {
public:
    explicit Paints(std::initializer_list<QWidget*> widgets);
    std::int64_t count = 0;
    std::int64_t moves = 0;
    std::int64_t releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The game at start-up on the shipped level 2 (10 x 10), not yet shown, whose right
// presses walk the 300 shown cells, each hidden until its press flags it; when all
// carry a flag the game is restarted, which the benchmarks leave out of their time.
class GameWalk {
public:
    GameWalk();
    MainWindow& window() { return m_window; }
    bool allFlagged() const { return m_next == 3 * m_perPanel; }
    void restart();
    // The panel of the next cell to press, and the cell's centre in it.
    LayerPanel* panel();
    QPoint point() const;
    void advance() { ++m_next; }

private:
    PlayDir m_dir;
    MainWindow m_window;

public:
    // After the window: members are made in this order.
    Paints cells;
    Paints label;

private:
    int m_cols = 0;
    int m_perPanel = 0;
    int m_next = 0;
};

// The floor of a press: a bare widget of the game window's size, not yet shown, that
// paints one raised 16-pixel cell again on every press, as the bare start-up window
// draws its cells; the press toggles a red flag in it.
class BareCell : public QWidget {
public:
    // With `counter`, each press also repaints a box where the game has its mine
    // counter: what the game must put on the screen beside the cell.
    explicit BareCell(bool counter = false);
    static QRect cell() { return QRect(24, 39, 16, 16); }
    static QRect counterBox() { return QRect(252, 26, 57, 11); }
    static QPoint point() { return cell().topLeft() + QPoint(8, 8); }
    Paints paints{this};

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_counter;
    bool m_flag = false;
};

}  // namespace brinova::bench
