// The state a Wayland compositor last granted a window, read from the window system's own state changes.
#include "kit/CompositorState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace brinova {

namespace {

// Records the states the window system reports for the window: those come as
// spontaneous state changes of its QWindow, while the program's own requests change
// the states at once, before the compositor has answered.
class GrantedState : public QObject {
public:
    explicit GrantedState(QWidget* window) : QObject(window)
    {
        setObjectName(name());
        window->installEventFilter(this);
    }

    static QString name() { return QStringLiteral("GrantedState"); }
    static const GrantedState* of(const QWidget* window)
    {
        return dynamic_cast<const GrantedState*>(window->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    Qt::WindowStates granted() const { return m_granted; }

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
        }
        return false;
    }

private:
    QWindow* m_handle = nullptr;
    Qt::WindowStates m_granted = Qt::WindowNoState;
};

}  // namespace

bool onNativeWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void keepModalWindowsActive()
{
    if (!onNativeWayland())
        return;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* focus) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!focus || !modal)
            return;
        // The modal window's own popups and dialogs are not blocked by it.
        for (const QWindow* w = focus; w; w = w->transientParent()) {
            if (w == modal)
                return;
        }
        QPointer<QWindow> target(modal);
        QTimer::singleShot(0, qGuiApp, [target] {
            if (target && target->isVisible())
                target->requestActivate();
        });
    });
}

void watchCompositorState(QWidget* window)
{
    if (onNativeWayland() && !GrantedState::of(window))
        new GrantedState(window);
}

bool compositorAllowsResize(const QWidget* window)
{
    const GrantedState* state = GrantedState::of(window);
    return !state || !(state->granted() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace brinova
