// The frame hints written through xcb under X11, and centring a window's outer frame on its screen.
#include "kit/WindowFrame.h"

#include "kit/CompositorState.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef BRINOVA_X11
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#endif

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace brinova {

namespace {

// How a window's position is meant, as ICCCM window gravities: the frame's top-left
// corner, or the centre of the frame where the client's centre stands.
enum class PlacedBy : std::uint32_t { FrameCorner = 1, Centre = 5 };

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
    decltype(&xcb_grab_server) grab_server;
    decltype(&xcb_intern_atom) intern_atom;
    decltype(&xcb_intern_atom_reply) intern_atom_reply;
    decltype(&xcb_send_event) send_event;
    decltype(&xcb_setup_roots_iterator) setup_roots_iterator;
    decltype(&xcb_translate_coordinates) translate_coordinates;
    decltype(&xcb_translate_coordinates_reply) translate_coordinates_reply;
    decltype(&xcb_ungrab_server) ungrab_server;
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
        take(x.grab_server, "xcb_grab_server");
        take(x.intern_atom, "xcb_intern_atom");
        take(x.intern_atom_reply, "xcb_intern_atom_reply");
        take(x.send_event, "xcb_send_event");
        take(x.setup_roots_iterator, "xcb_setup_roots_iterator");
        take(x.translate_coordinates, "xcb_translate_coordinates");
        take(x.translate_coordinates_reply, "xcb_translate_coordinates_reply");
        take(x.ungrab_server, "xcb_ungrab_server");
        return found ? std::optional<XcbCalls>(x) : std::nullopt;
    }();
    return calls ? &*calls : nullptr;
}

// Only called once xcbConnection() has answered a connection, which needs the calls.
const XcbCalls& xcb() { return *loadXcbCalls(); }

// The atoms the frame code uses, interned together on first use: one trip to the X server
// for all of them instead of one each, every time a window is placed or shown.
enum class Atom { Supported, RequestFrameExtents, FrameExtents, MotifHints, SupportingWmCheck, WmName, Utf8String, Count };

xcb_atom_t atom(xcb_connection_t* connection, Atom which)
{
    static const char* const names[] = {"_NET_SUPPORTED",   "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
                                        "_MOTIF_WM_HINTS",  "_NET_SUPPORTING_WM_CHECK",   "_NET_WM_NAME",
                                        "UTF8_STRING"};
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

// Property `property` of `window` as the bytes of `type`, at most `longs` 32-bit units.
QByteArray propertyBytes(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                         std::uint32_t longs)
{
    const xcb_get_property_cookie_t cookie = xcb().get_property(connection, 0, window, property, type, 0, longs);
    xcb_get_property_reply_t* reply = xcb().get_property_reply(connection, cookie, nullptr);
    QByteArray bytes;
    if (reply && reply->type == type)
        bytes = QByteArray(static_cast<const char*>(xcb().get_property_value(reply)),
                           xcb().get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

xcb_window_t rootWindow(xcb_connection_t* connection);

// weston's own X window manager (under its Xwayland): its frame holds an unseen shadow as
// wide as the frame's bottom on every side, which it counts in _NET_FRAME_EXTENTS (weston
// 14: 38, 38, 59, 38 around a title bar of 21); weston 10 told no frame at all.
bool managedByWeston(xcb_connection_t* connection)
{
    const QByteArray check = propertyBytes(connection, rootWindow(connection),
                                           atom(connection, Atom::SupportingWmCheck), XCB_ATOM_WINDOW, 1);
    if (check.size() != sizeof(xcb_window_t))
        return false;
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return propertyBytes(connection, manager, atom(connection, Atom::WmName), atom(connection, Atom::Utf8String), 16)
        .startsWith("Weston");
}

// The frame the window manager drew around the mapped `window` (_NET_FRAME_EXTENTS), as
// far as the player sees it, read afresh: Qt keeps the margins it read first, which may
// predate the frame.
std::optional<QMargins> drawnFrame(QWidget* window)
{
    xcb_connection_t* connection = xcbConnection();
    const xcb_atom_t extents = connection ? atom(connection, Atom::FrameExtents) : xcb_atom_t{XCB_ATOM_NONE};
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    const QByteArray value =
        propertyBytes(connection, static_cast<xcb_window_t>(window->winId()), extents, XCB_ATOM_CARDINAL, 4);
    std::optional<QMargins> margins;
    if (value.size() == 16) {
        std::uint32_t v[4];  // left, right, top, bottom, in device pixels
        std::memcpy(v, value.constData(), sizeof v);
        const qreal ratio = window->devicePixelRatioF();
        margins = QMargins(qRound(v[0] / ratio), qRound(v[2] / ratio), qRound(v[1] / ratio), qRound(v[3] / ratio));
    }
    if (margins && managedByWeston(connection)) {
        const int shadow = std::min({margins->left(), margins->right(), margins->bottom()});
        *margins -= QMargins(shadow, shadow, shadow, shadow);
    }
    return margins;
}

// Whether the game talks to an X server whose window manager may describe frames.
bool onX11() { return xcbConnection() != nullptr; }

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb().setup_roots_iterator(xcb().get_setup(connection)).data->root;
}

// Where the client area of the mapped `window` stands on the screen, asked of the X
// server: Qt's geometry is only what it last asked for or was told, and a window
// manager may move a new window without a word Qt hears.
std::optional<QPoint> clientOnScreen(QWidget* window)
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return std::nullopt;
    const xcb_translate_coordinates_cookie_t cookie = xcb().translate_coordinates(
        connection, static_cast<xcb_window_t>(window->winId()), rootWindow(connection), 0, 0);
    xcb_translate_coordinates_reply_t* reply = xcb().translate_coordinates_reply(connection, cookie, nullptr);
    std::optional<QPoint> point;
    if (reply) {
        const qreal ratio = window->devicePixelRatioF();
        point = QPoint(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
    }
    std::free(reply);
    return point;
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
// (_NET_REQUEST_FRAME_EXTENTS). Those that answer do so within a round trip; some
// (fluxbox, KWin) list the request as supported and never answer: after the first
// request left unanswered for a moment the program asks no more, and its windows are
// placed by the centring gravity, which those follow.
std::optional<QMargins> requestFrameExtents(QWidget* window)
{
    static bool answers = true;
    xcb_connection_t* connection = xcbConnection();
    if (!connection || !answers)
        return std::nullopt;
    const xcb_window_t root = rootWindow(connection);
    const xcb_atom_t request = atom(connection, Atom::RequestFrameExtents);
    if (request == XCB_ATOM_NONE || !windowManagerSupports(connection, root, request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = request;
    xcb().send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                     reinterpret_cast<const char*>(&message));
    xcb().flush(connection);
    QElapsedTimer waited;
    waited.start();
    do {
        if (const auto margins = drawnFrame(window))
            return margins;
        QThread::msleep(1);
    } while (waited.elapsed() < 40);
    answers = false;
    return std::nullopt;
}

// WM_NORMAL_HINTS: eighteen 32-bit fields, flags first, the window gravity last.
constexpr std::uint32_t UserPosition = 1u << 0;
constexpr std::uint32_t ProgramPosition = 1u << 2;
constexpr std::uint32_t WindowGravity = 1u << 9;
constexpr int SizeHintsFields = 18;

// Writes the ICCCM window gravity into the hints Qt wrote: which point of the outer
// frame the window manager puts where that point of the client's own rectangle stands.
// The position is the program's, not the user's, so the window manager may refine it.
void askGravity(xcb_connection_t* connection, xcb_window_t window, PlacedBy gravity)
{
    std::uint32_t hints[SizeHintsFields] = {};
    const xcb_get_property_cookie_t cookie = xcb().get_property(
        connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, SizeHintsFields);
    xcb_get_property_reply_t* reply = xcb().get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32) {
        const int length = std::min(xcb().get_property_value_length(reply), int{sizeof hints});
        std::memcpy(hints, xcb().get_property_value(reply), static_cast<std::size_t>(length));
    }
    std::free(reply);
    hints[0] = (hints[0] & ~UserPosition) | ProgramPosition | WindowGravity;
    hints[SizeHintsFields - 1] = static_cast<std::uint32_t>(gravity);
    xcb().change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                          XCB_ATOM_WM_SIZE_HINTS, 32, SizeHintsFields, hints);
}

// Holds the X server from the show of a window until its hints are settled. Qt writes
// WM_NORMAL_HINTS (with its own gravity) right before it maps a window; with the
// server held, the window manager reads the hints only once they are ours.
class ServerHold {
public:
    ServerHold() : m_connection(xcbConnection())
    {
        if (m_connection)
            xcb().grab_server(m_connection);
    }
    ~ServerHold() { release(); }
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

    // Writes `gravity` into the hints of the just mapped `window`.
    void settle(QWidget* window, PlacedBy gravity)
    {
        if (m_connection)
            askGravity(m_connection, static_cast<xcb_window_t>(window->winId()), gravity);
        release();
    }

private:
    void release()
    {
        if (!m_connection)
            return;
        xcb().ungrab_server(m_connection);
        xcb().flush(m_connection);
        m_connection = nullptr;
    }

    xcb_connection_t* m_connection;
};
#else
std::optional<QMargins> drawnFrame(QWidget*) { return std::nullopt; }
std::optional<QPoint> clientOnScreen(QWidget*) { return std::nullopt; }
bool onX11() { return false; }
std::optional<QMargins> requestFrameExtents(QWidget*) { return std::nullopt; }

class ServerHold {
public:
    void settle(QWidget*, PlacedBy) {}
};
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

// Whether `frame` is centred in `area` to the pixel, an odd half pixel rounded either way.
bool centredIn(const QRect& frame, const QRect& area)
{
    return std::abs(2 * frame.left() + frame.width() - 2 * area.left() - area.width()) <= 1 &&
           std::abs(2 * frame.top() + frame.height() - 2 * area.top() - area.height()) <= 1;
}

// The rectangle a frame of `margins` around `window` takes, centred on its screen.
std::optional<QRect> centredFrame(QWidget* window, QMargins margins)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return std::nullopt;
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(screen->availableGeometry().center());
    return frame;
}

// Moves the client area of `window` to `topLeft`. Placed by its client area: whether
// a move() means the frame's corner or the client's depends on when the platform
// window was made.
void moveClient(QWidget* window, QPoint topLeft)
{
    const QRect client(topLeft, window->size());
    if (window->geometry() != client) {
        window->setGeometry(client);
    } else if (const auto actual = clientOnScreen(window); actual && *actual != topLeft) {
        // Qt takes the window to stand where it does not: asked of the platform
        // window directly, the move is made even so.
        window->windowHandle()->setGeometry(client);
    }
}

// Moves the shown `window` so that its frame of `margins` is centred on its screen.
void placeFrame(QWidget* window, QMargins margins)
{
    if (const auto frame = centredFrame(window, margins))
        moveClient(window, frame->topLeft() + QPoint(margins.left(), margins.top()));
}

// Shows a window centred by its outer frame, title bar and borders included, in place
// from its first appearance. Window managers differ in which ICCCM window gravity they
// follow faithfully: the window's position is given as the frame's top-left corner
// when the window manager has told the frame it will draw, and as the centre of the
// frame otherwise (the client area centred, the frame's centre kept there). Qt writes
// its own gravity right before it maps a window, so ours is written while the X server
// is held from that show until the map. A window manager that follows neither (the
// frame drawn is not centred when the window is first exposed) has the window moved
// by the frame it drew.
class CentredShow : public QObject {
public:
    CentredShow(QWidget* window, PlacedBy placedBy) : QObject(window), m_window(window), m_placedBy(placedBy)
    {
        window->winId();
        window->windowHandle()->installEventFilter(this);
        window->installEventFilter(this);
        // Inside the window's own show event the platform window is not mapped yet.
        if (window->isVisible())
            hold();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_hold) {
            hold();
        } else if (watched == m_window && event->type() == QEvent::ShowToParent) {
            // Sent once the platform window is mapped.
            if (m_hold)
                m_hold->settle(m_window, m_placedBy);
            m_hold.reset();
            m_window->removeEventFilter(this);
        } else if (watched != m_window && event->type() == QEvent::Expose && m_window &&
                   m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            settle();
        }
        return false;
    }

private:
    void hold()
    {
        m_hold.emplace();
        // Released at the latest when the event loop next runs, should no map follow.
        QMetaObject::invokeMethod(this, [this] { m_hold.reset(); }, Qt::QueuedConnection);
    }

    // Looks at the frame when the window is first exposed and again while it settles,
    // up to a second after: a window manager may finish placing a new window only after
    // that (mutter at times leaves the client where the frame's corner was asked).
    void settle()
    {
        correct();
        for (const int ms : {100, 350})
            QTimer::singleShot(ms, this, [this] { correct(); });
        QTimer::singleShot(1000, this, [this] {
            correct();
            deleteLater();
        });
    }

    void correct()
    {
        if (!m_window || m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        const auto margins = drawnFrame(m_window);
        const QScreen* screen = m_window->screen();
        if (!margins || !screen)
            return;
        const QRect client(clientAreaOnScreen(m_window), m_window->size());
        // To the pixel: fluxbox 1.3.7 places a frame by centre gravity a pixel and a half
        // above the centre, which a whole pixel of slack would leave there.
        if (!centredIn(client.marginsAdded(*margins), screen->availableGeometry()))
            placeFrame(m_window, *margins);
    }

    QPointer<QWidget> m_window;
    PlacedBy m_placedBy;
    std::optional<ServerHold> m_hold;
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
    // A window already on the screen has its frame drawn: it is placed by that frame.
    if (const QWindow* handle = window->windowHandle(); handle && handle->isVisible()) {
        placeFrame(window, drawnFrame(window).value_or(handle->frameMargins()));
        return;
    }
    // Without the frame told, the frame taken is the client area itself.
    const auto margins = requestFrameExtents(window);
    if (const auto frame = centredFrame(window, margins.value_or(QMargins()))) {
        moveClient(window, frame->topLeft());
        new CentredShow(window, margins ? PlacedBy::FrameCorner : PlacedBy::Centre);
    }
}

std::optional<QPoint> clientCornerKeptOnScreen(QWidget* window, QSize size)
{
    const QScreen* screen = window->screen();
    if (onNativeWayland() || !window->isVisible() || !screen)
        return std::nullopt;
    const QMargins margins = frameAround(window);
    const QRect frame = QRect(clientAreaOnScreen(window), size).marginsAdded(margins);
    const QPoint corner = frameCornerWithin(frame, screen->availableGeometry());
    if (corner == frame.topLeft())
        return std::nullopt;
    return corner + QPoint(margins.left(), margins.top());
}

QPoint frameCornerWithin(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

QPoint clientAreaOnScreen(QWidget* window)
{
    return clientOnScreen(window).value_or(window->mapToGlobal(QPoint(0, 0)));
}

QMargins frameAround(QWidget* window)
{
    if (onX11())
        return drawnFrame(window).value_or(QMargins());
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

}  // namespace brinova
