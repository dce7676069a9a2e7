// What the window manager is told about a top-level window's frame, and centring that frame on the screen.
#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace brinova {

// What a window's frame offers besides moving and closing. The frame has no resize
// handles. Window managers maximise only a window they may resize, so a window that
// offers maximise is resizable for them and must itself undo a size the user drags.
struct FrameFunctions {
    bool systemMenu = false;
    bool minimise = false;
    bool maximise = false;
};

// Tells the window manager, before every show of `window` (so also after its platform
// window is made anew), which buttons and functions the frame offers. Under X11 this
// writes the Motif hints on the native window, which the common window managers read
// (Qt's own hints always allow a drag of the size when a window may grow); elsewhere it
// does nothing.
void keepFrameFunctions(QWidget* window, FrameFunctions functions);

// Moves `window` so its outer frame, title bar and borders included, is centred in its
// screen's free area. Called before or from within the window's show. Under X11 the
// window manager is asked which frame it will draw; the window's position then means
// that frame's corner or, with no answer, the centre of a frame kept where the centre
// of the client stands (ICCCM window gravity), so the window appears in place; it is
// moved, when first exposed or in the second after while the window manager settles
// it, only if the frame drawn is not centred. A shown window is placed by the frame it
// has. Under Wayland it does nothing: the compositor places windows.
void centreFrameOnScreen(QWidget* window);

// Where the client area of the shown `window`, given the client size `size`, must move
// for its outer frame to lie within its screen's free area, or nothing if it lies there
// already. It moves as little as needed; a frame larger than the area keeps its left
// and top edges on it, so that the title bar and menus stay in reach. Nothing under
// Wayland, where the compositor places windows.
std::optional<QPoint> clientCornerKeptOnScreen(QWidget* window, QSize size);

// The top-left corner that the rule above gives a frame `frame` within `area`.
QPoint frameCornerWithin(const QRect& frame, const QRect& area);

// Where the top-left corner of the shown `window`'s client area stands on the screen.
// Under X11 it is asked of the X server: Qt knows only what it last asked for or was
// told, and some window managers (weston's) place a window without a word Qt hears.
// Elsewhere it is Qt's own idea, the point a Wayland compositor places popups from.
QPoint clientAreaOnScreen(QWidget* window);

// The frame around the shown `window`'s client area. Under X11, as the window manager
// describes it, or none where it says nothing: weston's X window manager says nothing,
// and the window it frames a client in holds a wide invisible shadow that Qt would count
// as frame. Elsewhere Qt's own margins (under Wayland, the title bar Qt draws).
QMargins frameAround(QWidget* window);

}  // namespace brinova
