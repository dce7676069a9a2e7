// The window system under X11: what the window manager is told, and what it tells, through xcb.
#pragma once

#include "kit/WindowSystem.h"

#include <memory>

namespace brinova {

// The X11 window system when the program talks to an X server through Qt's xcb
// platform, or null.
std::unique_ptr<WindowSystem> makeX11WindowSystem();

}  // namespace brinova
