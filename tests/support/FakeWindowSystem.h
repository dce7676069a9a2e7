// A window system the tests control: the frame it draws, whether it lets the program place or size windows, what it was told.
#pragma once

#include "kit/WindowPlacement.h"
#include "kit/WindowSystem.h"

#include <QEvent>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

namespace brinova::test {

class FakeWindowSystem : public WindowSystem {
public:
    // The hints a window manager read from one window as it showed.
    struct Hints {
        QString window;  // its objectName
        FrameFunctions functions;
    };

    // The frame around every window; the program may place windows; nothing holds them maximised.
    QMargins frame{4, 23, 4, 4};
    bool places = true;
    bool ownFrames = false;
    bool resizeAllowed = true;

    std::vector<Hints> hintsRead;
    std::vector<QString> followed;
    int captionChanges = 0;

    void decorate(QWidget* window, FrameFunctions functions) override
    {
        new HintsReader(this, window, functions);
    }

    // A window manager that honours the position asked for.
    void placeOnFirstShow(QWidget* window) override
    {
        if (places) {
            moveToOpeningScreen(window);
            placeCentred(window, frame);
        }
    }

    bool placesWindows() const override { return places; }
    QPoint clientAreaOnScreen(const QWidget* window) const override { return window->mapToGlobal(QPoint(0, 0)); }
    QMargins frameAround(const QWidget*) const override { return frame; }
    bool drawsOwnFrames() const override { return ownFrames; }
    void followGrantedState(QWidget* window) override { followed.push_back(window->objectName()); }
    bool allowsResize(const QWidget*) const override { return resizeAllowed; }
    void captionChanged(QWidget*) override { ++captionChanges; }
    // The frame is the fake's own, known at once.
    void whenFramed(QWidget* window, std::function<void()> framed) override
    {
        QMetaObject::invokeMethod(window, std::move(framed), Qt::QueuedConnection);
    }

    // Asks for the restore; the window system has done it only once the test says so.
    void restoreThen(QWidget* window, std::function<void()> restored) override
    {
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
        m_restored = std::move(restored);
    }
    bool restoring() const { return bool(m_restored); }
    void finishRestore() { std::exchange(m_restored, {})(); }

private:
    std::function<void()> m_restored;

    // Reads the hints each time the window shows, as a window manager reads them when a window maps.
    class HintsReader : public QObject {
    public:
        HintsReader(FakeWindowSystem* system, QWidget* window, FrameFunctions functions)
            : QObject(window), m_system(system), m_functions(functions)
        {
            window->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                m_system->hintsRead.push_back({watched->objectName(), m_functions});
            return false;
        }

    private:
        FakeWindowSystem* m_system;
        FrameFunctions m_functions;
    };
};

// Puts a fresh fake in use for one test.
struct FakeWindowSystemInUse {
    FakeWindowSystem system;
    WindowSystemOverride inUse{system};
};

}  // namespace brinova::test
