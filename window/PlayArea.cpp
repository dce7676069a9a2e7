// The play area: the scroll bars a client area needs for a design, the window's size within a room, and the scrolling.
#include "window/PlayArea.h"

#include "kit/Look.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace brinova {

QSize scrollBarsNeeded(QSize client, QSize design, int bar)
{
    bool across = client.width() < design.width();
    const bool down = client.height() - (across ? bar : 0) < design.height();
    if (down && !across)
        across = client.width() - bar < design.width();
    return QSize(down ? bar : 0, across ? bar : 0);
}

QSize clientWithin(QSize room, QSize design, int bar)
{
    return (design + scrollBarsNeeded(room, design, bar)).boundedTo(room);
}

PlayArea::PlayArea(QWidget* window) : QScrollArea(window)
{
    setObjectName(QStringLiteral("playArea"));
    setFrameShape(QFrame::NoFrame);
    // The game's controls never take the keyboard, and the arrow keys scroll nothing.
    setFocusPolicy(Qt::NoFocus);
    setWidget(new QWidget);
    // Nothing of the area's own is drawn: the window's desktop colour shows through, as
    // it did before there was an area.
    viewport()->setAutoFillBackground(false);
    content()->setAutoFillBackground(false);
    // The bars' troughs and the square between two bars are of the button face, as in the
    // classic look, not of the desktop colour the window passes on. Of what the area
    // holds, nothing draws with its palette.
    QPalette bars = palette();
    bars.setColor(QPalette::Window, look::buttonFace());
    setPalette(bars);
    horizontalScrollBar()->setAccessibleName(QStringLiteral("Прокрутка поля по горизонтали"));
    verticalScrollBar()->setAccessibleName(QStringLiteral("Прокрутка поля по вертикали"));
}

int PlayArea::barExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

void PlayArea::place(const QRect& area, QSize contentSize, QSize bars)
{
    setHorizontalScrollBarPolicy(bars.height() > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(bars.width() > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const bool other = content()->size() != contentSize;
    setGeometry(area);
    content()->resize(contentSize);
    if (other) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
}

void PlayArea::showAcross(const QWidget* part, int margin)
{
    const QRect shown(part->mapTo(content(), QPoint(0, 0)), part->size());
    // At a row already in view, so that nothing moves up or down.
    const int row = verticalScrollBar()->value();
    ensureVisible(shown.right() + 1, row, margin, 0);
    ensureVisible(shown.left(), row, margin, 0);
}

void PlayArea::wheelEvent(QWheelEvent* event)
{
    if (verticalScrollBar()->maximum() == 0 && event->angleDelta().x() == 0) {
        QCoreApplication::sendEvent(horizontalScrollBar(), event);
        return;
    }
    QScrollArea::wheelEvent(event);
}

}  // namespace brinova
