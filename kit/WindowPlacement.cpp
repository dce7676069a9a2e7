// Where the program puts its windows: centred by the outer frame, and kept on the screen when they grow.
#include "kit/WindowPlacement.h"

#include "kit/WindowSystem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace brinova {

bool centredIn(const QRect& frame, const QRect& area)
{
    return std::abs(2 * frame.left() + frame.width() - 2 * area.left() - area.width()) <= 1 &&
           std::abs(2 * frame.top() + frame.height() - 2 * area.top() - area.height()) <= 1;
}

QPoint centredClientCorner(QSize size, QMargins margins, const QRect& area)
{
    QRect frame(QPoint(), size.grownBy(margins));
    frame.moveCenter(area.center());
    return frame.topLeft() + QPoint(margins.left(), margins.top());
}

void placeCentred(QWidget* window, QMargins margins)
{
    if (const QScreen* screen = window->screen())
        moveClient(window, centredClientCorner(window->size(), margins, screen->availableGeometry()));
}

QScreen* openingScreen(const QWidget* window)
{
    // An owner not shown yet (an error box at start-up) opens where it will.
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner != window)
        return owner->isVisible() ? owner->screen() : openingScreen(owner);
    if (const QWindow* handle = window->windowHandle(); handle && handle->transientParent())
        return handle->transientParent()->screen();
    if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos()))
        return pointed;
    return QGuiApplication::primaryScreen();
}

void moveToOpeningScreen(QWidget* window)
{
    QScreen* screen = openingScreen(window);
    if (screen && window->screen() != screen)
        window->setScreen(screen);
}

QPoint fromDevicePixels(QPoint devicePoint)
{
    // The monitor holding the point, or for a point past every monitor's edge (a window
    // pushed partly off the screen) the nearest one.
    const QScreen* nearest = nullptr;
    int nearestDistance = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect deviceArea(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio());
        const int dx = std::max({deviceArea.left() - devicePoint.x(), devicePoint.x() - deviceArea.right(), 0});
        const int dy = std::max({deviceArea.top() - devicePoint.y(), devicePoint.y() - deviceArea.bottom(), 0});
        if (!nearest || dx + dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx + dy;
        }
    }
    if (!nearest)
        return devicePoint;
    const QPoint corner = nearest->geometry().topLeft();
    const QPointF offset = QPointF(devicePoint - corner) / nearest->devicePixelRatio();
    return corner + QPoint(qRound(offset.x()), qRound(offset.y()));
}

void moveClient(QWidget* window, QPoint topLeft)
{
    // Placed by its client area: whether a move() means the frame's corner or the
    // client's depends on when the platform window was made.
    const QRect client(topLeft, window->size());
    if (window->geometry() != client)
        window->setGeometry(client);
    else if (window->windowHandle() && windowSystem().clientAreaOnScreen(window) != topLeft)
        window->windowHandle()->setGeometry(client);
}

QPoint frameCornerWithin(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

std::optional<QPoint> clientCornerKeptOnScreen(QWidget* window, QSize size)
{
    const WindowSystem& system = windowSystem();
    const QScreen* screen = window->screen();
    if (!system.placesWindows() || !window->isVisible() || !screen)
        return std::nullopt;
    const QMargins margins = system.frameAround(window);
    const QRect frame = QRect(system.clientAreaOnScreen(window), size).marginsAdded(margins);
    const QPoint corner = frameCornerWithin(frame, screen->availableGeometry());
    if (corner == frame.topLeft())
        return std::nullopt;
    return corner + QPoint(margins.left(), margins.top());
}

}  // namespace brinova
