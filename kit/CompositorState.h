// What a Wayland compositor decides for the program's windows: that it runs under one, and the state it last granted a window.
#pragma once

class QWidget;

namespace brinova {

// True under native Wayland. There the compositor alone places windows (a program
// learns neither its windows' positions nor can it choose them). Where the compositor
// draws no frame (weston), Qt draws a title bar of its own.
bool onNativeWayland();

// Under native Wayland, gives an open modal window the keyboard back whenever the
// compositor hands it to a window the modal one blocks (KWin does, on a click into
// the blocked window): the keys would otherwise go to a window that takes none.
// Called once, after the application is made; elsewhere does nothing.
void keepModalWindowsActive();

// Under native Wayland, follows the state the compositor grants `window` from its
// first show on; elsewhere does nothing.
void watchCompositorState(QWidget* window);

// False while, under native Wayland, the compositor still holds a watched `window`
// maximised or full screen, whatever the program has asked for since: a size the
// window takes then ends the program (the compositor drops a client whose window is
// not at the size it configured). True everywhere else. Leaving that state, the
// compositor gives the window a new size, which the window's resize event reports.
bool compositorAllowsResize(const QWidget* window);

}  // namespace brinova
