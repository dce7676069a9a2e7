// The window system under X11: the frame hints, the window gravity and the frame extents, through xcb.
#include "kit/X11WindowSystem.h"

#ifdef BRINOVA_X11

#include "kit/QtWindowSystem.h"
#include "kit/WindowPlacement.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace brinova {

namespace {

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

// WM_NORMAL_HINTS: eighteen 32-bit fields, flags first, the window gravity last.
constexpr std::uint32_t UserPosition = 1u << 0;
constexpr std::uint32_t ProgramPosition = 1u << 2;
constexpr std::uint32_t WindowGravity = 1u << 9;
constexpr int SizeHintsFields = 18;
// ICCCM's centre gravity: the frame's centre goes where the client's centre stands.
constexpr std::uint32_t CentreGravity = 5;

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
    decltype(&xcb_query_pointer) query_pointer;
    decltype(&xcb_query_pointer_reply) query_pointer_reply;
    decltype(&xcb_setup_roots_iterator) setup_roots_iterator;
    decltype(&xcb_translate_coordinates) translate_coordinates;
    decltype(&xcb_translate_coordinates_reply) translate_coordinates_reply;
    decltype(&xcb_ungrab_server) ungrab_server;
};

std::optional<XcbCalls> loadXcbCalls()
{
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
    take(x.query_pointer, "xcb_query_pointer");
    take(x.query_pointer_reply, "xcb_query_pointer_reply");
    take(x.setup_roots_iterator, "xcb_setup_roots_iterator");
    take(x.translate_coordinates, "xcb_translate_coordinates");
    take(x.translate_coordinates_reply, "xcb_translate_coordinates_reply");
    take(x.ungrab_server, "xcb_ungrab_server");
    return found ? std::optional<XcbCalls>(x) : std::nullopt;
}

// The atoms the frame code uses, interned together once: one trip to the X server.
enum class Atom { FrameExtents, MotifHints, SupportingWmCheck, WmName, Utf8String, Count };

// The X server the program talks to, with the calls and atoms the frame code uses.
class XServer {
public:
    XServer(xcb_connection_t* connection, const XcbCalls& calls) : m_connection(connection), m_x(calls)
    {
        static const char* const names[] = {"_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS", "_NET_SUPPORTING_WM_CHECK",
                                            "_NET_WM_NAME", "UTF8_STRING"};
        static_assert(std::size(names) == static_cast<std::size_t>(Atom::Count));
        std::array<xcb_intern_atom_cookie_t, std::size(names)> cookies{};
        for (std::size_t i = 0; i < cookies.size(); ++i)
            cookies[i] = m_x.intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            xcb_intern_atom_reply_t* reply = m_x.intern_atom_reply(connection, cookies[i], nullptr);
            m_atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
    }

    const XcbCalls& x() const { return m_x; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_atom_t atom(Atom which) const { return m_atoms[static_cast<std::size_t>(which)]; }
    xcb_window_t root() const { return m_x.setup_roots_iterator(m_x.get_setup(m_connection)).data->root; }

    // Property `property` of `window` as the bytes of `type`, at most `longs` 32-bit units.
    QByteArray propertyBytes(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t longs) const
    {
        const xcb_get_property_cookie_t cookie = m_x.get_property(m_connection, 0, window, property, type, 0, longs);
        xcb_get_property_reply_t* reply = m_x.get_property_reply(m_connection, cookie, nullptr);
        QByteArray bytes;
        if (reply && reply->type == type)
            bytes = QByteArray(static_cast<const char*>(m_x.get_property_value(reply)),
                               m_x.get_property_value_length(reply));
        std::free(reply);
        return bytes;
    }

    // Whether a pointer button is held, wherever the pointer is (on a frame, too).
    bool pointerButtonHeld() const
    {
        xcb_query_pointer_reply_t* reply =
            m_x.query_pointer_reply(m_connection, m_x.query_pointer(m_connection, root()), nullptr);
        const bool held = reply && (reply->mask & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                                    XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                                    XCB_KEY_BUT_MASK_BUTTON_5));
        std::free(reply);
        return held;
    }

    // The name the window manager gives itself (_NET_SUPPORTING_WM_CHECK, _NET_WM_NAME).
    QByteArray windowManagerName() const
    {
        const QByteArray check = propertyBytes(root(), atom(Atom::SupportingWmCheck), XCB_ATOM_WINDOW, 1);
        if (check.size() != sizeof(xcb_window_t))
            return {};
        xcb_window_t manager = 0;
        std::memcpy(&manager, check.constData(), sizeof manager);
        return propertyBytes(manager, atom(Atom::WmName), atom(Atom::Utf8String), 16);
    }

private:
    xcb_connection_t* m_connection;
    XcbCalls m_x;
    std::array<xcb_atom_t, static_cast<std::size_t>(Atom::Count)> m_atoms{};
};

xcb_window_t nativeWindow(const QWidget* window) { return static_cast<xcb_window_t>(window->winId()); }

// The frame the window manager drew around the mapped `window` (_NET_FRAME_EXTENTS), as
// far as the player sees it, read afresh: Qt keeps the margins it read first, which may
// predate the frame. Nothing where the window manager says nothing.
std::optional<QMargins> drawnFrame(const XServer& server, const QWidget* window)
{
    const xcb_atom_t extents = server.atom(Atom::FrameExtents);
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    const QByteArray value = server.propertyBytes(nativeWindow(window), extents, XCB_ATOM_CARDINAL, 4);
    if (value.size() != 16)
        return std::nullopt;
    std::uint32_t v[4];  // left, right, top, bottom, in device pixels
    std::memcpy(v, value.constData(), sizeof v);
    const qreal ratio = window->devicePixelRatioF();
    QMargins margins(qRound(v[0] / ratio), qRound(v[2] / ratio), qRound(v[1] / ratio), qRound(v[3] / ratio));
    // weston's own X window manager (under its Xwayland): its frame holds an unseen
    // shadow as wide as the frame's bottom on every side, which it counts in the
    // extents (weston 14: 38, 38, 59, 38 around a title bar of 21); weston 10 told no
    // frame at all.
    if (server.windowManagerName().startsWith("Weston")) {
        const int shadow = std::min({margins.left(), margins.right(), margins.bottom()});
        margins -= QMargins(shadow, shadow, shadow, shadow);
    }
    return margins;
}

// Writes the Motif hints of `window`'s frame.
void writeFrameFunctions(const XServer& server, QWidget* window, FrameFunctions functions)
{
    const xcb_atom_t hintsAtom = server.atom(Atom::MotifHints);
    if (hintsAtom == XCB_ATOM_NONE || !window->isWindow())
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
    server.x().change_property(server.connection(), XCB_PROP_MODE_REPLACE, nativeWindow(window), hintsAtom, hintsAtom,
                               32, 5, hints);
    server.x().flush(server.connection());
}

// Re-writes the Motif hints before each show, after Qt has written its own (Qt's
// always allow a drag of the size when a window may grow).
class FrameFunctionsKeeper : public QObject {
public:
    FrameFunctionsKeeper(const XServer& server, QWidget* window, FrameFunctions functions)
        : QObject(window), m_server(server), m_functions(functions)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            writeFrameFunctions(m_server, static_cast<QWidget*>(watched), m_functions);
        return false;
    }

private:
    const XServer& m_server;
    FrameFunctions m_functions;
};

// Writes centre gravity into the hints Qt wrote: the window manager puts the frame's
// centre where the client's centre stands, whatever frame it draws, so a window whose
// client is centred appears with its frame centred, from its first show. The position
// is the program's, not the user's, so the window manager may refine it.
void askCentreGravity(const XServer& server, xcb_window_t window)
{
    std::uint32_t hints[SizeHintsFields] = {};
    const XcbCalls& x = server.x();
    const xcb_get_property_cookie_t cookie = x.get_property(server.connection(), 0, window, XCB_ATOM_WM_NORMAL_HINTS,
                                                            XCB_ATOM_WM_SIZE_HINTS, 0, SizeHintsFields);
    xcb_get_property_reply_t* reply = x.get_property_reply(server.connection(), cookie, nullptr);
    if (reply && reply->format == 32) {
        const int length = std::min(x.get_property_value_length(reply), int{sizeof hints});
        std::memcpy(hints, x.get_property_value(reply), static_cast<std::size_t>(length));
    }
    std::free(reply);
    hints[0] = (hints[0] & ~UserPosition) | ProgramPosition | WindowGravity;
    hints[SizeHintsFields - 1] = CentreGravity;
    x.change_property(server.connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, SizeHintsFields, hints);
}

// Holds the X server from the show of a window until its hints are settled. Qt writes
// WM_NORMAL_HINTS (with its own gravity) right before it maps a window; with the
// server held, the window manager reads the hints only once they are ours.
class ServerHold {
public:
    explicit ServerHold(const XServer& server) : m_server(&server) { server.x().grab_server(server.connection()); }
    ~ServerHold() { release(); }
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

    // Writes centre gravity into the hints of the just mapped `window`.
    void settle(const QWidget* window)
    {
        if (m_server)
            askCentreGravity(*m_server, nativeWindow(window));
        release();
    }

private:
    void release()
    {
        if (!m_server)
            return;
        m_server->x().ungrab_server(m_server->connection());
        m_server->x().flush(m_server->connection());
        m_server = nullptr;
    }

    const XServer* m_server;
};

// Shows a window centred by its outer frame, in place from its first appearance where
// the window manager follows the centre gravity, and corrects the place of one that
// does not: by the frame it drew, when the window is first exposed and whenever the
// window manager moves or sizes the window or tells a new frame while it settles the
// new window. Window managers settle for a while after the map (mutter at times moves
// the client once more; fluxbox and KWin tell their frame only after the map, fluxbox
// 1.3.7 puts a centre-gravity frame a pixel and a half above the centre). The settling
// ends a second after the first exposure, or as soon as the window is sized, changes
// state or is dragged: a move after that is the player's own.
class CentredShow : public QObject {
public:
    CentredShow(const XServer& server, QWidget* window) : QObject(window), m_server(server), m_window(window)
    {
        setObjectName(name());
        window->winId();
        window->windowHandle()->installEventFilter(this);
        window->installEventFilter(this);
        // Inside the window's own show event the platform window is not mapped yet.
        if (window->isVisible())
            hold();
        m_settling.setSingleShot(true);
        m_settling.setInterval(SettlingMs);
        connect(&m_settling, &QTimer::timeout, this, &QObject::deleteLater);
    }

    static QString name() { return QStringLiteral("CentredShow"); }
    // The settling of `window`, while it lasts.
    static CentredShow* of(const QWidget* window)
    {
        return dynamic_cast<CentredShow*>(window->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    // Called once the window manager has told the frame, before the window is placed by it.
    void whenFramed(std::function<void()> framed) { m_framed = std::move(framed); }

    // The window manager told a new frame for the window.
    void frameTold()
    {
        if (m_settling.isActive())
            correct();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show && !m_hold && !m_mapped) {
                hold();
            } else if (event->type() == QEvent::ShowToParent && !m_mapped) {
                // Sent once the platform window is mapped.
                m_mapped = true;
                if (m_hold)
                    m_hold->settle(m_window);
                m_hold.reset();
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::Expose:
            if (!m_exposed && m_window && m_window->windowHandle()->isExposed()) {
                m_exposed = true;
                m_shownSize = m_window->size();
                m_settling.start();
                correct();
            }
            break;
        case QEvent::Move:
            // A move while a button is held is the player's drag, not a placing.
            if (m_settling.isActive() && event->spontaneous()) {
                if (m_server.pointerButtonHeld())
                    endSettling();
                else
                    correct();
            }
            break;
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Maximised, or sized by the player: no longer a placing of the new window
            // (a correction then, with the state not yet told, would move the large
            // window). The first state a window manager tells, the normal one, is not.
            if (m_settling.isActive() && event->spontaneous() &&
                (m_window->size() != m_shownSize ||
                 m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
                endSettling();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int SettlingMs = 1000;

    void endSettling()
    {
        m_settling.stop();
        deleteLater();
    }

    void hold()
    {
        m_hold.emplace(m_server);
        // Released at the latest when the event loop next runs, should no map follow.
        QMetaObject::invokeMethod(this, [this] { m_hold.reset(); }, Qt::QueuedConnection);
    }

    void correct()
    {
        if (!m_window || m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        const auto margins = drawnFrame(m_server, m_window);
        const QScreen* screen = m_window->screen();
        if (!margins || !screen)
            return;
        if (m_framed) {
            // A size the window takes now is the program's, not the player's.
            std::exchange(m_framed, nullptr)();
            m_shownSize = m_window->size();
        }
        const QRect frame =
            QRect(windowSystem().clientAreaOnScreen(m_window), m_window->size()).marginsAdded(*margins);
        // A window manager that puts the window back where it stood is not fought.
        if (centredIn(frame, screen->availableGeometry()) || frame == m_movedFrom)
            return;
        m_movedFrom = frame;
        placeCentred(m_window, *margins);
    }

    const XServer& m_server;
    QPointer<QWidget> m_window;
    std::optional<ServerHold> m_hold;
    QTimer m_settling;
    QRect m_movedFrom;
    QSize m_shownSize;
    std::function<void()> m_framed;
    bool m_mapped = false;
    bool m_exposed = false;
};

// Waits for the window manager to restore a maximised window. It says nothing when it
// has done: fluxbox restores the width, the height and the place one after another,
// and weston's X window manager never tells the maximised state at all. The window is
// taken as restored once the window manager has left it alone for a moment.
class RestoreWatch : public QObject {
public:
    RestoreWatch(QWidget* window, std::function<void()> restored) : QObject(window), m_restored(std::move(restored))
    {
        setObjectName(name());
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(QuietMs);
        connect(&m_quiet, &QTimer::timeout, this, [this] {
            deleteLater();
            m_restored();
        });
        window->installEventFilter(this);
        m_quiet.start();
    }

    static QString name() { return QStringLiteral("RestoreWatch"); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (event->spontaneous() && m_quiet.isActive())
                m_quiet.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int QuietMs = 150;

    std::function<void()> m_restored;
    QTimer m_quiet;
};

// Hears the window manager tell a new frame (a PropertyNotify of _NET_FRAME_EXTENTS on
// one of the program's windows): Qt reads the property then, but says nothing of it.
class FrameExtentsListener : public QAbstractNativeEventFilter {
public:
    explicit FrameExtentsListener(const XServer& server) : m_server(server) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->atom != m_server.atom(Atom::FrameExtents))
            return false;
        if (QWidget* window = QWidget::find(static_cast<WId>(property->window))) {
            if (auto* show = CentredShow::of(window)) {
                // After Qt has read the property itself.
                QPointer<CentredShow> later(show);
                QMetaObject::invokeMethod(
                    show, [later] { if (later) later->frameTold(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    const XServer& m_server;
};

class X11WindowSystem : public QtWindowSystem {
public:
    X11WindowSystem(xcb_connection_t* connection, const XcbCalls& calls)
        : m_server(connection, calls), m_listener(m_server)
    {
    }
    ~X11WindowSystem() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(&m_listener);
    }

    void start() override { QCoreApplication::instance()->installNativeEventFilter(&m_listener); }

    void decorate(QWidget* window, FrameFunctions functions) override
    {
        new FrameFunctionsKeeper(m_server, window, functions);
        if (window->windowHandle())
            writeFrameFunctions(m_server, window, functions);
    }

    void placeOnFirstShow(QWidget* window) override
    {
        // A window already on the screen has its frame drawn: it is placed by that frame.
        if (const QWindow* handle = window->windowHandle(); handle && handle->isVisible()) {
            placeCentred(window, drawnFrame(m_server, window).value_or(handle->frameMargins()));
            return;
        }
        // The frame is not known before the map: the client is centred, and the
        // window manager keeps the frame's centre there.
        moveToOpeningScreen(window);
        placeCentred(window, QMargins());
        if (!CentredShow::of(window))
            new CentredShow(m_server, window);
    }

    void whenFramed(QWidget* window, std::function<void()> framed) override
    {
        // A window that settles learns its frame while it does; one that does not has it already.
        if (auto* settling = CentredShow::of(window))
            settling->whenFramed(std::move(framed));
        else
            QtWindowSystem::whenFramed(window, std::move(framed));
    }

    void restoreThen(QWidget* window, std::function<void()> restored) override
    {
        // A window already being restored waits for this restore only.
        delete window->findChild<QObject*>(RestoreWatch::name(), Qt::FindDirectChildrenOnly);
        new RestoreWatch(window, std::move(restored));
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    }

    // Asked of the X server: Qt knows only what it last asked for or was told, and some
    // window managers (weston's) place a window without a word Qt hears.
    QPoint clientAreaOnScreen(const QWidget* window) const override
    {
        if (!window->windowHandle())
            return QtWindowSystem::clientAreaOnScreen(window);
        const XcbCalls& x = m_server.x();
        const xcb_translate_coordinates_cookie_t cookie =
            x.translate_coordinates(m_server.connection(), nativeWindow(window), m_server.root(), 0, 0);
        xcb_translate_coordinates_reply_t* reply = x.translate_coordinates_reply(m_server.connection(), cookie, nullptr);
        if (!reply)
            return QtWindowSystem::clientAreaOnScreen(window);
        const QPoint point = fromDevicePixels(QPoint(reply->dst_x, reply->dst_y));
        std::free(reply);
        return point;
    }

    // As the window manager describes it, or none where it says nothing (weston 10's X
    // window manager says nothing, and the window it frames a client in holds a wide
    // invisible shadow that Qt would count as frame).
    QMargins frameAround(const QWidget* window) const override
    {
        if (!window->windowHandle())
            return {};
        return drawnFrame(m_server, window).value_or(QMargins());
    }

private:
    XServer m_server;
    FrameExtentsListener m_listener;
};

// The connection to the X server when the program runs on the xcb platform, else null.
xcb_connection_t* xcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

std::unique_ptr<WindowSystem> makeX11WindowSystem()
{
    xcb_connection_t* connection = xcbConnection();
    const std::optional<XcbCalls> calls = connection ? loadXcbCalls() : std::nullopt;
    if (!calls)
        return nullptr;
    return std::make_unique<X11WindowSystem>(connection, *calls);
}

}  // namespace brinova

#else

namespace brinova {

std::unique_ptr<WindowSystem> makeX11WindowSystem() { return nullptr; }

}  // namespace brinova

#endif
