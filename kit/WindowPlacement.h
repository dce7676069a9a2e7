// Where the program puts its windows: centred by the outer frame, and kept on the screen when they grow.
#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QScreen;
class QWidget;

namespace brinova {

// Whether `frame` is centred in `area` to the pixel, an odd half pixel rounded either way.
bool centredIn(const QRect& frame, const QRect& area);

// The top-left corner of a client area of `size` whose frame of `margins` is centred in `area`.
QPoint centredClientCorner(QSize size, QMargins margins, const QRect& area);

// Moves `window` so that its frame of `margins` is centred in its screen's free area.
void placeCentred(QWidget* window, QMargins margins);

// The monitor `window` opens on. A window that belongs to another (a secondary window,
// a box) opens on its owner's monitor, beside it; a window of its own on the monitor
// under the pointer, where the player is looking and where window managers put new
// windows; else on the primary monitor.
QScreen* openingScreen(const QWidget* window);

// Puts `window`, about to be shown, on its opening monitor, before it is centred there.
void moveToOpeningScreen(QWidget* window);

// The point, in the program's coordinates, of `devicePoint`, a point on the screen in
// device pixels as the X server counts them. Each monitor keeps its top-left corner
// and is divided by its own scale from there, as Qt counts.
QPoint fromDevicePixels(QPoint devicePoint);

// Moves the client area of `window` to `topLeft`, also where Qt takes the window to
// stand there already and the window system has it elsewhere.
void moveClient(QWidget* window, QPoint topLeft);

// The top-left corner a frame `frame` takes to lie within `area`, moving as little as
// needed; a frame larger than the area keeps its left and top edges on it, so that the
// title bar and menus stay in reach.
QPoint frameCornerWithin(const QRect& frame, const QRect& area);

// Where the client area of the shown `window`, given the client size `size`, must move
// for its outer frame to lie within its screen's free area (the rule above), or
// nothing if it lies there already or the program may not place windows.
std::optional<QPoint> clientCornerKeptOnScreen(QWidget* window, QSize size);

}  // namespace brinova
