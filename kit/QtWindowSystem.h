// The window system as Qt alone knows it: where no window manager or compositor needs the game's help (offscreen, other desktops).
#pragma once

#include "kit/WindowSystem.h"

namespace brinova {

// Windows are placed by the frame Qt reports and take any size; nothing is written
// for the window manager.
class QtWindowSystem : public WindowSystem {
public:
    void decorate(QWidget* window, FrameFunctions functions) override;
    void placeOnFirstShow(QWidget* window) override;
    bool placesWindows() const override { return true; }
    QPoint clientAreaOnScreen(const QWidget* window) const override;
    QMargins frameAround(const QWidget* window) const override;
    bool drawsOwnFrames() const override { return false; }
    void followGrantedState(QWidget* window) override;
    bool allowsResize(const QWidget* window) const override;
    void restoreThen(QWidget* window, std::function<void()> restored) override;
    void whenFramed(QWidget* window, std::function<void()> framed) override;
    void captionChanged(QWidget* window) override;
};

}  // namespace brinova
