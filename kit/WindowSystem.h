// What the game needs from the window system (X11 window manager, Wayland compositor, or Qt alone), behind one interface.
#pragma once

#include <QMargins>
#include <QPoint>

#include <functional>
#include <memory>

class QWidget;

namespace brinova {

// What a window's frame offers besides moving and closing. The frame has no resize
// handles. Window managers maximise only a window they may resize, so a window that
// offers maximise is resizable for them and must itself undo a size the user drags.
struct FrameFunctions {
    bool systemMenu = false;
    bool minimise = false;
    bool maximise = false;

    bool operator==(const FrameFunctions&) const = default;
};

// One implementation per display protocol, chosen once when the program starts: X11
// (kit/X11WindowSystem.cpp), native Wayland (kit/WaylandWindowSystem.cpp), and Qt's
// own idea of windows for the rest (offscreen, other desktops). Knowledge of one
// named window manager or compositor lives in its protocol's file.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Called once the application exists and this window system is in use.
    virtual void start() {}

    // Tells the window manager, before every show of `window` (so also after its
    // platform window is made anew), which buttons and functions its frame offers.
    virtual void decorate(QWidget* window, FrameFunctions functions) = 0;

    // Shows `window`, not yet shown or being shown, centred by its outer frame (title
    // bar and borders included) in its screen's free area. A window already on the
    // screen is moved so. Where the program may not place windows it does nothing.
    virtual void placeOnFirstShow(QWidget* window) = 0;

    // Whether the program may place its windows: a Wayland compositor places every
    // window itself and ignores a position asked for.
    virtual bool placesWindows() const = 0;

    // Where the top-left corner of the shown `window`'s client area stands on the screen.
    virtual QPoint clientAreaOnScreen(const QWidget* window) const = 0;

    // The frame around the shown `window`'s client area, as the player sees it.
    virtual QMargins frameAround(const QWidget* window) const = 0;

    // Whether secondary windows and boxes must draw their own frame (kit/OwnFrame.h).
    virtual bool drawsOwnFrames() const = 0;

    // Follows, from its first show on, the state the window system grants `window`.
    virtual void followGrantedState(QWidget* window) = 0;

    // False while the window system still holds a followed `window` maximised or full
    // screen, whatever the program has asked for since, so that it may take no size
    // of its own. Leaving that state, the window gets a new size, which its resize
    // event reports.
    virtual bool allowsResize(const QWidget* window) const = 0;

    // Takes the maximised `window` back to the size and place it had before, and calls
    // `restored` once the window system has done so: a size the program gives the
    // window sooner would carry the maximised position, or be refused.
    virtual void restoreThen(QWidget* window, std::function<void()> restored) = 0;

    // Calls `framed` once the frame around the newly shown `window` is known (under X11
    // when the window manager tells it, after the map), so that a window sized for the
    // room on its monitor can leave room for its frame. Where the program places no
    // windows, or the frame is known at once, soon after the window is shown.
    virtual void whenFramed(QWidget* window, std::function<void()> framed) = 0;

    // The caption of `window` changed.
    virtual void captionChanged(QWidget* window) = 0;
};

// The window system in use. The first call chooses it from Qt's platform and starts
// it; the program makes that call when it starts.
WindowSystem& windowSystem();

// Puts `system` in use in place of the one chosen (tests put a fake there) until the
// returned guard goes, which puts the previous one back.
class WindowSystemOverride {
public:
    explicit WindowSystemOverride(WindowSystem& system);
    ~WindowSystemOverride();
    WindowSystemOverride(const WindowSystemOverride&) = delete;
    WindowSystemOverride& operator=(const WindowSystemOverride&) = delete;

private:
    WindowSystem* m_previous;
};

}  // namespace brinova
