// The press benchmarks' shared pieces: the shipped levels, the paint counter, the game's walk and the bare cell.
#include "bench/window/PressSupport.h"

#include "engine/Game.h"
#include "window/LayerPanel.h"

#include <QEvent>
#include <QFile>
#include <QPainter>

namespace brinova::bench {

std::string shippedLevels()
{
    // The path comes from BRINOVA_SHIPPED_LEVELS; if the file cannot be read, the program ends.
    QFile file(QStringLiteral(BRINOVA_SHIPPED_LEVELS));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the shipped levels file");
    return file.readAll().toStdString();
}

Paints::Paints(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        w->installEventFilter(this);
}

bool Paints::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        ++count;
        break;
    case QEvent::MouseMove:
        ++moves;
        break;
    case QEvent::MouseButtonRelease:
        ++releases;
        break;
    default:
        break;
    }
    // Returning false passes every event on to the widget, so counting never changes what the
    // widget does.
    return false;
}

// m_dir is declared before m_window, so the shipped Levels.txt is the current directory's when the
// window is made.
GameWalk::GameWalk()
    : m_dir(shippedLevels()),
      m_window(std::make_unique<FixedRandom>()),
      cells{m_window.panel(1), m_window.panel(2), m_window.panel(3)},
      label{m_window.findChild<QWidget*>(QStringLiteral("Label1"))}
{
    m_cols = m_window.game().Cols;
    // On a 10 x 10 level this is 100, so m_next runs from 0 to 299 across the three panels.
    m_perPanel = m_window.game().Rows * m_cols;
}

void GameWalk::restart()
{
    m_window.RestartGame();
    // The restart's paints are done before the walk begins again from the first cell.
    paintPending();
    m_next = 0;
}

// For example, m_next = 150 gives panel 1 + 150 / 100 = 2.
LayerPanel* GameWalk::panel() { return m_window.panel(1 + m_next / m_perPanel); }

QPoint GameWalk::point() const
{
    const int index = m_next % m_perPanel;
    // Index 50 in a 10-column panel is row 5, column 0, so the point is x = 8, y = 5 × CellSize +
    // 8.
    return QPoint(index % m_cols * LayerPanel::CellSize + 8, index / m_cols * LayerPanel::CellSize + 8);
}

BareCell::BareCell(bool counter) : m_counter(counter)
{
    setFixedSize(562, 256);
    // Qt does not erase the background before paintEvent, so each press paints only the cell and,
    // with the counter, the box.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BareCell::mousePressEvent(QMouseEvent*)
{
    m_flag = !m_flag;
    // Only the cell's rectangle is marked for painting, not the whole widget.
    update(cell());
    if (m_counter)
        update(counterBox());
}

void BareCell::paintEvent(QPaintEvent*)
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
    if (m_counter) {
        // Yellow with a black digit-sized bar that changes its width, as a digit would.
        const QRect box = counterBox();
        p.fillRect(box, Qt::yellow);
        // The bar is 5 pixels wide when flagged and 3 when not, so every press changes the box.
        p.fillRect(QRect(box.left() + 26, box.top() + 2, m_flag ? 5 : 3, 7), Qt::black);
    }
}

}  // namespace brinova::bench
