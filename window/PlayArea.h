// PlayArea: the frame, layer panels and layer numbers, scrolled where the window is smaller than the level.
#pragma once

#include <QScrollArea>

namespace brinova {

// The scroll bars a client area of `client` needs to show a design of `design` whole:
// the vertical bar's width and the horizontal bar's height, `bar` each, or 0 where none
// is needed. A bar takes room from the other side, so it may call for the other.
QSize scrollBarsNeeded(QSize client, QSize design, int bar);

// The main window's client area that shows as much as it can of a design of `design`
// within `room`: the design itself where it fits, else `room` across whichever sides it
// does not fit, with scroll bars, and the design's own size (plus a bar) across the others.
QSize clientWithin(QSize room, QSize design, int bar);

// Holds its controls in content(). Where the level fits the window, the area is the
// whole client area and shows them at the design's own places, drawing nothing of its
// own; where it does not, it holds the frame with its margins and scrolls, by its bars
// and the mouse wheel, while the menu bar and the buttons, children of the window,
// stand still.
class PlayArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PlayArea(QWidget* window);

    QWidget* content() const { return widget(); }
    // The width of a vertical and the height of a horizontal scroll bar.
    int barExtent() const;

    // Sets the area's place in the window, the size of what it holds, and the scroll bars
    // it shows (as scrollBarsNeeded gives them). Holding something of another size, it
    // shows it from its top left corner.
    void place(const QRect& area, QSize contentSize, QSize bars);

    // Scrolls across, and only across, until `part` of the content shows with `margin`
    // pixels beside it, or as much of it from its left edge as the area shows.
    void showAcross(const QWidget* part, int margin);

protected:
    // A wheel turned up or down scrolls across a level that is too wide but not too tall.
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace brinova
