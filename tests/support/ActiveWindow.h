// Waiting for a window to take the keyboard, as the tests of every window need it.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace brinova::test {

// Waits until `window` is the application's active window, the one whose controls get
// the keys. QTest::qWaitForWindowActive is not enough: under Qt 6.8 it reports a window
// that has a transient parent active while the application still has its parent active.
[[nodiscard]] inline bool waitUntilActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); });
}

}  // namespace brinova::test
