// The window system as Qt alone knows it: where no window manager or compositor needs the game's help.
#include "kit/QtWindowSystem.h"

#include "kit/WindowPlacement.h"

#include <QWidget>
#include <QWindow>

#include <utility>

namespace brinova {

void QtWindowSystem::decorate(QWidget*, FrameFunctions) {}

void QtWindowSystem::placeOnFirstShow(QWidget* window)
{
    moveToOpeningScreen(window);
    placeCentred(window, frameAround(window));
}

QPoint QtWindowSystem::clientAreaOnScreen(const QWidget* window) const { return window->mapToGlobal(QPoint(0, 0)); }

QMargins QtWindowSystem::frameAround(const QWidget* window) const
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void QtWindowSystem::followGrantedState(QWidget*) {}

bool QtWindowSystem::allowsResize(const QWidget*) const { return true; }

void QtWindowSystem::restoreThen(QWidget* window, std::function<void()> restored)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    // Like every window system, after the restore has reached the window.
    QMetaObject::invokeMethod(window, std::move(restored), Qt::QueuedConnection);
}

void QtWindowSystem::whenFramed(QWidget* window, std::function<void()> framed)
{
    QMetaObject::invokeMethod(window, std::move(framed), Qt::QueuedConnection);
}

void QtWindowSystem::captionChanged(QWidget*) {}

}  // namespace brinova
