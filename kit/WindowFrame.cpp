// The frame hints written through xcb under X11, and centring a window's outer frame on its screen.
#include "kit/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#ifdef BRINOVA_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace brinova {

namespace {

#ifdef BRINOVA_X11
// The Motif window manager hints: five 32-bit fields, of which we use the first three.
enum : std::uint32_t {
    HintsFunctions = 1u << 0,
    HintsDecorations = 1u << 1,
    FunctionResize = 1u << 1,
    FunctionMove = 1u << 2,
    FunctionMinimise = 1u << 3,
    FunctionMaximise = 1u << 4,
    FunctionClose = 1u << 5,
    DecorationBorder = 1u << 1,
    DecorationTitle = 1u << 3,
    DecorationMenu = 1u << 4,
    DecorationMinimise = 1u << 5,
    DecorationMaximise = 1u << 6,
};

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}
#endif

// Re-writes the hints before each show, after Qt has written its own.
class FrameFunctionsKeeper : public QObject {
public:
    FrameFunctionsKeeper(QWidget* window, FrameFunctions functions) : QObject(window), m_functions(functions)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            setFrameFunctions(static_cast<QWidget*>(watched), m_functions);
        return false;
    }

private:
    FrameFunctions m_functions;
};

// The frame margins of `window` if the window manager has told them, else those of
// another shown window of the program (the same window manager frames it alike).
QMargins knownFrameMargins(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && handle->isVisible())
        return handle->frameMargins();
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other->isVisible() && other->isExposed() && !other->frameMargins().isNull())
            return other->frameMargins();
    }
    return {};
}

// Moves `window` so that a frame of `margins` around it is centred on its screen.
void placeFrame(QWidget* window, QMargins margins)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(screen->availableGeometry().center());
    // Placed by its client area: whether a move() means the frame's corner or the
    // client's depends on when the platform window was made.
    const QRect client(frame.topLeft() + QPoint(margins.left(), margins.top()), window->size());
    if (window->geometry() != client)
        window->setGeometry(client);
}

// Centres the window once more when it is first exposed: by then the window manager
// has framed it and told its frame's size.
class FrameCentrer : public QObject {
public:
    explicit FrameCentrer(QWidget* window) : QObject(window), m_window(window)
    {
        window->winId();
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !m_window || !m_window->windowHandle()->isExposed())
            return false;
        if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            placeFrame(m_window, m_window->windowHandle()->frameMargins());
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

}  // namespace

void setFrameFunctions(QWidget* window, FrameFunctions functions)
{
#ifdef BRINOVA_X11
    // Only the xcb platform talks to the X server; others (offscreen among them) may
    // still answer for X11 without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t atom = internAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    std::uint32_t hints[5] = {HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
                              DecorationBorder | DecorationTitle | DecorationMenu, 0, 0};
    if (functions.minimise) {
        hints[1] |= FunctionMinimise;
        hints[2] |= DecorationMinimise;
    }
    if (functions.maximise) {
        // Window managers (openbox, KWin, Mutter) maximise only a window they may
        // resize; the decorations still ask for no resize handles.
        hints[1] |= FunctionMaximise | FunctionResize;
        hints[2] |= DecorationMaximise;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom, atom,
                        32, 5, hints);
    xcb_flush(connection);
#else
    (void)window;
    (void)functions;
#endif
}

void keepFrameFunctions(QWidget* window, FrameFunctions functions)
{
    new FrameFunctionsKeeper(window, functions);
    if (window->windowHandle())
        setFrameFunctions(window, functions);
}

void centreFrameOnScreen(QWidget* window)
{
    placeFrame(window, knownFrameMargins(window));
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        new FrameCentrer(window);
}

}  // namespace brinova
