// The window system under native Wayland: the state the compositor grants, the keyboard kept with a modal window, Qt's title bar.
#include "kit/WaylandWindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace brinova {

namespace {

// Records the states the compositor grants the window: those come as spontaneous
// state changes of its QWindow, while the program's own requests change the states
// at once, before the compositor has answered.
class GrantedState : public QObject {
public:
    explicit GrantedState(QWidget* window) : QObject(window)
    {
        setObjectName(name());
        window->installEventFilter(this);
    }

    static QString name() { return QStringLiteral("GrantedState"); }
    static GrantedState* of(const QWidget* window)
    {
        return dynamic_cast<GrantedState*>(window->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    Qt::WindowStates granted() const { return m_granted; }
    bool holdsLarge() const { return m_granted & (Qt::WindowMaximized | Qt::WindowFullScreen); }

    // Calls `restored` once the compositor has let go of the maximised state. It may
    // do so well after the request, without a new size: only its state says so.
    void whenRestored(std::function<void()> restored)
    {
        m_restored = std::move(restored);
        if (!holdsLarge())
            callRestored();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            // The QWindow exists from the first show on.
            if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle(); handle && !m_handle) {
                m_handle = handle;
                handle->installEventFilter(this);
            }
        } else if (event->type() == QEvent::WindowStateChange && watched == m_handle && event->spontaneous()) {
            m_granted = m_handle->windowStates();
            if (m_restored && !holdsLarge())
                callRestored();
        }
        return false;
    }

private:
    // After the rest of the compositor's configuration (the size that comes with the
    // state) has reached the window.
    void callRestored()
    {
        QMetaObject::invokeMethod(
            this, [call = std::exchange(m_restored, {})] { call(); }, Qt::QueuedConnection);
    }

    QWindow* m_handle = nullptr;
    std::function<void()> m_restored;
    Qt::WindowStates m_granted = Qt::WindowNoState;
};

}  // namespace

void WaylandWindowSystem::start()
{
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* focus) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!focus || !modal)
            return;
        // The modal window's own popups and dialogs are not blocked by it.
        for (const QWindow* w = focus; w; w = w->transientParent()) {
            if (w == modal)
                return;
        }
        // After the compositor's own activation has been handled, or it wins.
        QPointer<QWindow> target(modal);
        QTimer::singleShot(0, qGuiApp, [target] {
            if (target && target->isVisible())
                target->requestActivate();
        });
    });
}

void WaylandWindowSystem::placeOnFirstShow(QWidget*) {}

void WaylandWindowSystem::followGrantedState(QWidget* window)
{
    if (!GrantedState::of(window))
        new GrantedState(window);
}

bool WaylandWindowSystem::allowsResize(const QWidget* window) const
{
    const GrantedState* state = GrantedState::of(window);
    return !state || !state->holdsLarge();
}

void WaylandWindowSystem::restoreThen(QWidget* window, std::function<void()> restored)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    if (GrantedState* state = GrantedState::of(window))
        state->whenRestored(std::move(restored));
    else
        restored();
}

void WaylandWindowSystem::captionChanged(QWidget* window)
{
    // Where Qt draws the title bar itself (a compositor that draws no frame, weston),
    // the bar is drawn anew only with the window's contents: one pixel of them is
    // repainted so the seconds show as they tick.
    window->update(0, 0, 1, 1);
}

}  // namespace brinova
