// The frame hints written through xcb under X11, and centring a window's outer frame on its screen.
#include "kit/WindowFrame.h"

#include "kit/CompositorState.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#ifdef BRINOVA_X11
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#endif

#include <optional>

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

// The few xcb calls the frame needs, taken from the libxcb that Qt's xcb platform has
// already loaded rather than linked into the program: a library the program links is
// searched first for every symbol that every library binds at start-up, which cost
// the start more than all the frame code does.
struct XcbCalls {
    decltype(&xcb_change_property) change_property;
    decltype(&xcb_flush) flush;
    decltype(&xcb_get_property) get_property;
    decltype(&xcb_get_property_reply) get_property_reply;
    decltype(&xcb_get_property_value) get_property_value;
    decltype(&xcb_get_property_value_length) get_property_value_length;
    decltype(&xcb_get_setup) get_setup;
    decltype(&xcb_intern_atom) intern_atom;
    decltype(&xcb_intern_atom_reply) intern_atom_reply;
    decltype(&xcb_send_event) send_event;
    decltype(&xcb_setup_roots_iterator) setup_roots_iterator;
};

const XcbCalls* loadXcbCalls()
{
    static const std::optional<XcbCalls> calls = []() -> std::optional<XcbCalls> {
        void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return std::nullopt;
        XcbCalls x{};
        bool found = true;
        auto take = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            found = found && call != nullptr;
        };
        take(x.change_property, "xcb_change_property");
        take(x.flush, "xcb_flush");
        take(x.get_property, "xcb_get_property");
        take(x.get_property_reply, "xcb_get_property_reply");
        take(x.get_property_value, "xcb_get_property_value");
        take(x.get_property_value_length, "xcb_get_property_value_length");
        take(x.get_setup, "xcb_get_setup");
        take(x.intern_atom, "xcb_intern_atom");
        take(x.intern_atom_reply, "xcb_intern_atom_reply");
        take(x.send_event, "xcb_send_event");
        take(x.setup_roots_iterator, "xcb_setup_roots_iterator");
        return found ? std::optional<XcbCalls>(x) : std::nullopt;
    }();
    return calls ? &*calls : nullptr;
}

// Only called once xcbConnection() has answered a connection, which needs the calls.
const XcbCalls& xcb() { return *loadXcbCalls(); }

// The atoms the frame code uses, interned together on first use: one trip to the X server
// for all of them instead of one each, every time a window is placed or shown.
enum class Atom { Supported, RequestFrameExtents, FrameExtents, MotifHints, Count };

xcb_atom_t atom(xcb_connection_t* connection, Atom which)
{
    static const char* const names[] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
                                        "_MOTIF_WM_HINTS"};
    static_assert(std::size(names) == static_cast<std::size_t>(Atom::Count));
    static const std::array<xcb_atom_t, std::size(names)> atoms = [connection] {
        std::array<xcb_intern_atom_cookie_t, std::size(names)> cookies{};
        for (std::size_t i = 0; i < cookies.size(); ++i)
            cookies[i] = xcb().intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        std::array<xcb_atom_t, std::size(names)> interned{};
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            xcb_intern_atom_reply_t* reply = xcb().intern_atom_reply(connection, cookies[i], nullptr);
            interned[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
        return interned;
    }();
    return atoms[static_cast<std::size_t>(which)];
}

// The connection to the X server when the program runs on the xcb platform, else null.
// Other platforms (offscreen among them) may still answer for X11 without a connection.
xcb_connection_t* xcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || loadXcbCalls() == nullptr)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The four 32-bit values of a CARDINAL property, if the window has it.
std::optional<std::array<std::uint32_t, 4>> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                                      xcb_atom_t property)
{
    const xcb_get_property_cookie_t cookie =
        xcb().get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb().get_property_reply(connection, cookie, nullptr);
    std::optional<std::array<std::uint32_t, 4>> values;
    if (reply && reply->format == 32 && xcb().get_property_value_length(reply) == 16) {
        values.emplace();
        std::memcpy(values->data(), xcb().get_property_value(reply), 16);
    }
    std::free(reply);
    return values;
}

bool windowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_atom_t supported = atom(connection, Atom::Supported);
    const xcb_get_property_cookie_t cookie = xcb().get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb().get_property_reply(connection, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb().get_property_value(reply));
        const int count = xcb().get_property_value_length(reply) / 4;
        found = std::find(atoms, atoms + count, feature) != atoms + count;
    }
    std::free(reply);
    return found;
}

// Asks the window manager which frame it will draw around the not yet mapped `window`
// (_NET_REQUEST_FRAME_EXTENTS), so the window can be placed by its frame from the
// first show, and waits briefly for the answer.
std::optional<QMargins> requestFrameExtents(QWidget* window)
{
    // A window manager that left _NET_SUPPORTED behind when it ended answers nothing:
    // after one unanswered request the program stops asking.
    static bool answers = true;
    xcb_connection_t* connection = xcbConnection();
    if (!connection || !answers)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb().setup_roots_iterator(xcb().get_setup(connection)).data->root;
    const xcb_atom_t request = atom(connection, Atom::RequestFrameExtents);
    const xcb_atom_t extents = atom(connection, Atom::FrameExtents);
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !windowManagerSupports(connection, root, request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb().send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb().flush(connection);
    QElapsedTimer waited;
    waited.start();
    do {
        if (const auto v = cardinals(connection, id, extents)) {
            // left, right, top, bottom, in device pixels
            const qreal ratio = window->devicePixelRatioF();
            return QMargins(qRound(v->at(0) / ratio), qRound(v->at(2) / ratio), qRound(v->at(1) / ratio),
                            qRound(v->at(3) / ratio));
        }
        QThread::msleep(2);
    } while (waited.elapsed() < 200);
    answers = false;
    return std::nullopt;
}
#else
std::optional<QMargins> requestFrameExtents(QWidget*) { return std::nullopt; }
#endif

void setFrameFunctions(QWidget* window, FrameFunctions functions);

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

// The frame margins of `window` if the window manager has told or will tell them, else
// those of another shown window of the program (the same window manager frames it alike).
QMargins knownFrameMargins(QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && handle->isVisible())
        return handle->frameMargins();
    if (const auto requested = requestFrameExtents(window))
        return *requested;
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
        if (event->type() != QEvent::Expose || !m_window || !m_window->windowHandle() ||
            !m_window->windowHandle()->isExposed())
            return false;
        if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            placeFrame(m_window, m_window->windowHandle()->frameMargins());
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

// Writes the Motif hints of `window`'s frame, where there is an X server to write them to.
void setFrameFunctions(QWidget* window, FrameFunctions functions)
{
#ifdef BRINOVA_X11
    xcb_connection_t* connection = xcbConnection();
    if (!connection || !window->isWindow())
        return;
    const xcb_atom_t hintsAtom = atom(connection, Atom::MotifHints);
    if (hintsAtom == XCB_ATOM_NONE)
        return;
    std::uint32_t hints[5] = {HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
                              DecorationBorder | DecorationTitle, 0, 0};
    if (functions.systemMenu)
        hints[2] |= DecorationMenu;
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
    xcb().change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hintsAtom,
                          hintsAtom, 32, 5, hints);
    xcb().flush(connection);
#else
    (void)window;
    (void)functions;
#endif
}

}  // namespace

void keepFrameFunctions(QWidget* window, FrameFunctions functions)
{
    new FrameFunctionsKeeper(window, functions);
    if (window->windowHandle())
        setFrameFunctions(window, functions);
}

void centreFrameOnScreen(QWidget* window)
{
    // A Wayland compositor places every window itself and ignores a position asked for.
    if (onNativeWayland())
        return;
    placeFrame(window, knownFrameMargins(window));
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        new FrameCentrer(window);
}

}  // namespace brinova
