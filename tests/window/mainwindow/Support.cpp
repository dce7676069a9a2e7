// The test helpers: levels files written byte for byte, scripted mine placement, recorded boxes.
#include "Support.h"

#include "kit/MessageBoxes.h"
#include "kit/PixelLabel.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace brinova::testing {

// Each level becomes three CRLF-ended lines: "L" and its 1-based number; depth, rows, cols, mines
// and the record time zero-padded to five digits (9999 gives "09999"); then twelve spaces.
std::string levelsFileBytes(const std::vector<LevelSpec>& levels)
{
    std::string bytes;
    int number = 1;
    for (const LevelSpec& l : levels) {
        // Eight bytes hold the padded number and its terminator; snprintf cuts anything longer to
        // seven characters.
        char time[8];
        std::snprintf(time, sizeof time, "%05d", l.recordTime);
        bytes += "L" + std::to_string(number++) + "\r\n";
        bytes += std::to_string(l.depth) + " " + std::to_string(l.rows) + " " + std::to_string(l.cols) + " " +
                 std::to_string(l.mines) + " " + time + "\r\n";
        bytes += std::string(12, ' ') + "\r\n";
    }
    return bytes;
}

// The old working directory is kept before switching, so the destructor can restore it once the
// temporary directory goes.
PlayDir::PlayDir() : m_previous(QDir::currentPath())
{
    EXPECT_TRUE(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

PlayDir::~PlayDir() { QDir::setCurrent(m_previous); }

void PlayDir::writeLevels(const std::vector<LevelSpec>& levels) { writeRaw(levelsFileBytes(levels)); }

void PlayDir::writeRaw(const std::string& bytes)
{
    QFile file(m_dir.filePath(QStringLiteral("Levels.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void PlayDir::removeLevels() { QFile::remove(m_dir.filePath(QStringLiteral("Levels.txt"))); }

QByteArray PlayDir::levelsBytes() const
{
    QFile file(m_dir.filePath(QStringLiteral("Levels.txt")));
    // Opening with Truncate drops any longer earlier contents, so the file holds exactly these
    // bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each 1-based (layer, row, col) becomes three 0-based draws in that order; {2, 5, 7} gives 1, 4,
// 6.
ScriptedRandom::ScriptedRandom(std::vector<std::array<int, 3>> mines)
{
    for (const auto& m : mines) {
        for (int v : m)
            m_draws.push_back(v - 1);
    }
}

// Rewinding to the first draw makes every new board take the same scripted mines.
void ScriptedRandom::Reseed() { m_next = 0; }

std::int32_t ScriptedRandom::Below(std::int32_t n)
{
    // Past the script the draws walk on through the cells, so placement always ends.
    const std::size_t draw = m_next++;
    // Past the script the draw's own index is used modulo n: with three scripted draws and n = 10,
    // the fourth call returns 3.
    if (draw >= m_draws.size())
        return static_cast<std::int32_t>(draw % static_cast<std::size_t>(n));
    EXPECT_LT(m_draws[draw], n) << "scripted mine outside the level";
    return m_draws[draw] % n;
}

BoxRecorder::BoxRecorder()
{
    // Every box text is appended in order; the destructor clears the hook, so it never calls into
    // a destroyed recorder.
    setMessageBoxHook([this](const QString&, const QString& text) { texts.append(text); });
}

BoxRecorder::~BoxRecorder() { setMessageBoxHook({}); }

std::unique_ptr<MainWindow> makeWindow(std::vector<std::array<int, 3>> mines)
{
    return std::make_unique<MainWindow>(std::make_unique<ScriptedRandom>(std::move(mines)));
}

void showWindow(MainWindow& window)
{
    window.move(100, 50);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

QScreen* namedScreen(const char* name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    ADD_FAILURE() << "no screen called " << name << ": run the test under ctest, which gives Qt mainwindow/screens.json";
    return nullptr;
}

void moveToScreen(MainWindow& window, QScreen& screen, QPoint offset)
{
    window.move(screen.geometry().topLeft() + offset);
    // Polls, processing events, for up to 2000 ms until the window reports the target screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.screen() == &screen; }, 2000));
}

QPoint cellCentre(const LayerPanel& panel, int index)
{
    // Half a cell is added to the item's top-left corner; for the frame's index this is measured
    // from the frame's position.
    return panel.itemPos(index) + QPoint(LayerPanel::CellSize / 2, LayerPanel::CellSize / 2);
}

QStringList layerLabelTexts(MainWindow& window)
{
    QStringList texts;
    // Read in the order Label3, Label4, Label5.
    for (const char* name : {"Label3", "Label4", "Label5"})
        texts.append(child<PixelLabel>(window, name)->text());
    return texts;
}

}  // namespace brinova::testing
