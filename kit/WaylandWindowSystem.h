// The window system under native Wayland, where the compositor places every window and some draw no frame.
#pragma once

#include "kit/QtWindowSystem.h"

namespace brinova {

// The compositor alone places windows (a program learns neither its windows'
// positions nor can it choose them). Where it draws no frame (weston), Qt draws a
// title bar of its own, which offers minimise and maximise to every window whatever
// its flags and lets every edge be dragged: secondary windows and boxes draw their
// own frame instead (kit/OwnFrame.h).
class WaylandWindowSystem : public QtWindowSystem {
public:
    // Gives an open modal window the keyboard back whenever the compositor hands it
    // to a window the modal one blocks (KWin does, on a click into the blocked
    // window): the keys would otherwise go to a window that takes none.
    void start() override;
    void placeOnFirstShow(QWidget* window) override;
    bool placesWindows() const override { return false; }
    bool drawsOwnFrames() const override { return true; }
    void followGrantedState(QWidget* window) override;
    // A size the window takes while the compositor holds it maximised or full screen
    // ends the program: the compositor drops a client whose window is not at the size
    // it configured.
    bool allowsResize(const QWidget* window) const override;
    void restoreThen(QWidget* window, std::function<void()> restored) override;
    void captionChanged(QWidget* window) override;
};

}  // namespace brinova
