// The choice of the window system the program runs under, made once.
#include "kit/WindowSystem.h"

#include "kit/QtWindowSystem.h"
#include "kit/WaylandWindowSystem.h"
#include "kit/X11WindowSystem.h"

#include <QGuiApplication>

namespace brinova {

namespace {

// Anything but "xcb" or a name starting "wayland" (such as "wayland-egl") falls back to
// QtWindowSystem, as does X11 when makeX11WindowSystem returns null.
std::unique_ptr<WindowSystem> chooseWindowSystem()
{
    const QString platform = QGuiApplication::platformName();
    std::unique_ptr<WindowSystem> chosen;
    if (platform == QLatin1String("xcb"))
        chosen = makeX11WindowSystem();
    else if (platform.startsWith(QLatin1String("wayland")))
        chosen = std::make_unique<WaylandWindowSystem>();
    if (!chosen)
        chosen = std::make_unique<QtWindowSystem>();
    chosen->start();
    return chosen;
}

// The innermost live override, or null when none is.
WindowSystem* overridden = nullptr;

}  // namespace

WindowSystem& windowSystem()
{
    if (overridden)
        return *overridden;
    // Chosen and started on the first call made without an override, then kept until exit.
    static const std::unique_ptr<WindowSystem> chosen = chooseWindowSystem();
    return *chosen;
}

// Guards nest: each one restores the system it replaced, so they must end in reverse order.
WindowSystemOverride::WindowSystemOverride(WindowSystem& system) : m_previous(overridden) { overridden = &system; }

WindowSystemOverride::~WindowSystemOverride() { overridden = m_previous; }

}  // namespace brinova
