// Helpers of the main window tests: a levels file in a temporary working directory, known boards, box capture.
#pragma once

#include "engine/RandomSource.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QScreen;

namespace brinova::testing {

struct LevelSpec {
    int depth, rows, cols, mines;
    int recordTime = 9999;
};

// The bytes of a levels file holding `levels`, named "L1", "L2", ... in order.
std::string levelsFileBytes(const std::vector<LevelSpec>& levels);

// A temporary working directory, made current for the life of the object.
class PlayDir {
public:
    PlayDir();
    ~PlayDir();
    void writeLevels(const std::vector<LevelSpec>& levels);
    void writeRaw(const std::string& bytes);
    void removeLevels();
    // The levels file's bytes; empty when there is no file.
    QByteArray levelsBytes() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Places mines at the given 1-based (layer, row, col) cells, and again at every new board.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::array<int, 3>> mines);
    void Reseed() override;
    std::int32_t Below(std::int32_t n) override;

private:
    std::vector<std::int32_t> m_draws;
    std::size_t m_next = 0;
};

// Records the message boxes shown while it lives.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    QStringList texts;
};

std::unique_ptr<MainWindow> makeWindow(std::vector<std::array<int, 3>> mines = {});
// Shows the window offscreen and waits until it can take events.
void showWindow(MainWindow& window);
// The offscreen screen called `name` ("large" or "small", of mainwindow/screens.json,
// which ctest gives the platform); fails the test and returns null when there is none.
QScreen* namedScreen(const char* name);
// Moves the shown window to `offset` from `screen`'s corner and waits until it is on that screen.
void moveToScreen(MainWindow& window, QScreen& screen, QPoint offset);

QPoint cellCentre(const LayerPanel& panel, int index);
QStringList layerLabelTexts(MainWindow& window);
template <typename T>
T* child(QWidget& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace brinova::testing
