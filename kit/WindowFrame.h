// What the window manager is told about a top-level window's frame, and centring that frame on the screen.
#pragma once

class QWidget;

namespace brinova {

// The frame functions a window offers besides moving and closing. The frame has no
// resize handles. Window managers maximise only a window they may resize, so a window
// that offers maximise is resizable for them and must itself undo a size the user drags.
struct FrameFunctions {
    bool minimise = false;
    bool maximise = false;
};

// Tells the window manager which buttons and functions `window`'s frame offers. Under
// X11 this writes the Motif hints on the native window, which every common window
// manager reads (Qt's own always allow a drag of the size when a window may grow);
// elsewhere it does nothing. Call it again whenever the platform window is recreated;
// frameFunctions() below does so by itself.
void setFrameFunctions(QWidget* window, FrameFunctions functions);

// Applies setFrameFunctions before every show of `window`, so a native window made
// anew gets the hints before the window manager first sees it.
void keepFrameFunctions(QWidget* window, FrameFunctions functions);

// Moves `window` so its outer frame, title bar and borders included, is centred on its
// screen. The frame's size is only known once the window manager has framed the
// window: before the first show this uses the frame of another shown window of the
// program, if any, and the window is centred again as soon as its own frame is known.
void centreFrameOnScreen(QWidget* window);

}  // namespace brinova
