// The main window on a screen smaller than the level: the window fits the screen and the play area scrolls.
#include "Support.h"

#include "kit/ImageButton.h"
#include "kit/PixelLabel.h"
#include "window/PlayArea.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace brinova {
namespace {

using testing::child;
using testing::LevelSpec;

TEST(ScrollBarsNeeded, ABarTakesRoomFromTheOtherSide)
{
    struct Case {
        const char* name;
        QSize client, design, bars;
    } const cases[] = {
        {"fits exactly", {560, 256}, {560, 256}, {0, 0}},
        {"too narrow", {559, 300}, {560, 256}, {0, 16}},
        {"too narrow, the bar's height still free", {559, 272}, {560, 256}, {0, 16}},
        {"too narrow, the bar's height not free", {559, 271}, {560, 256}, {16, 16}},
        {"too low", {600, 255}, {560, 256}, {16, 0}},
        {"too low, the bar's width not free", {575, 255}, {560, 256}, {16, 16}},
        {"too small both ways", {300, 200}, {560, 256}, {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrollBarsNeeded(c.client, c.design, 16), c.bars);
    }
}

TEST(ClientWithin, TakesTheRoomOnlyAcrossTheSidesThatDoNotFit)
{
    struct Case {
        const char* name;
        QSize room, design, client;
    } const cases[] = {
        {"fits", {796, 596}, {560, 256}, {560, 256}},
        {"too wide: the room's width, the design's height and a bar", {796, 596}, {1040, 416}, {796, 432}},
        {"too tall: the room's height, the design's width and a bar", {796, 596}, {560, 736}, {576, 596}},
        {"too wide, and the bar makes it too tall", {796, 596}, {1040, 590}, {796, 596}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clientWithin(c.room, c.design, 16), c.client);
    }
}

// The window shown on a named screen, on the second level of a file whose third level is `level`.
class ScreenTest : public ::testing::Test {
protected:
    void start(const char* screenName, LevelSpec level)
    {
        dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}, level});
        window = testing::makeWindow();
        testing::showWindow(*window);
        screen = testing::namedScreen(screenName);
        ASSERT_NE(screen, nullptr);
        testing::moveToScreen(*window, *screen, QPoint(100, 50));
    }
    PlayArea& area() { return *window->findChild<PlayArea*>(); }
    // The part of the client area where the play area shows its content.
    QRect view() { return QRect(area().viewport()->mapTo(window.get(), QPoint(0, 0)), area().viewport()->size()); }
    // The centre of a cell as the window shows it.
    QPoint cellInWindow(int panel, int index)
    {
        return window->panel(panel)->mapTo(window.get(), testing::cellCentre(*window->panel(panel), index));
    }
    QScrollBar& across() { return *area().horizontalScrollBar(); }
    QScrollBar& down() { return *area().verticalScrollBar(); }

    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    std::unique_ptr<MainWindow> window;
    QScreen* screen = nullptr;
};

struct ScreenCase {
    const char* name;
    const char* screen;
    LevelSpec level;
    bool maximised;
    QSize client;
    QSize bars;  // the vertical bar's width, the horizontal bar's height
    QPoint firstPanel;  // in the window, before any scrolling
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class FitsTheScreen : public ScreenTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FitsTheScreen, EveryCellAndControlIsWithinReach)
{
    const ScreenCase& c = GetParam();
    start(c.screen, c.level);
    ASSERT_TRUE(window->SwitchLevel(3));
    if (c.maximised) {
        window->showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized() && window->size() == c.client; }, 2000));
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();

    // The window, frame and all, on its screen.
    EXPECT_EQ(window->size(), c.client);
    EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()));
    if (!c.maximised) {
        EXPECT_EQ(window->minimumSize(), c.client);
    }

    EXPECT_EQ(area().verticalScrollBar()->isVisible(), c.bars.width() > 0);
    EXPECT_EQ(area().horizontalScrollBar()->isVisible(), c.bars.height() > 0);
    EXPECT_EQ(window->panel(1)->mapTo(window.get(), QPoint(0, 0)), c.firstPanel);
    if (c.bars.isNull()) {
        // As designed: the area is the whole client area and draws nothing of its own.
        EXPECT_EQ(area().geometry(), window->rect());
        EXPECT_EQ(window->grab().toImage().pixel(4, c.client.height() / 2), 0xFF008080);
    } else {
        // The scroll range covers the frame and its margins, and nothing more.
        const QSize content = area().content()->size();
        EXPECT_EQ(content, QSize(48 * c.level.cols + 80, 16 * c.level.rows + 32));
        EXPECT_EQ(view().width() + across().maximum(), content.width());
        EXPECT_EQ(view().height() + down().maximum(), content.height());
    }

    // The menu bar and the three buttons stand whole in the window, beside the scrolled view.
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
                             "SpeedButton6"}) {
        const QRect button = child<ImageButton>(*window, name)->geometry();
        EXPECT_TRUE(window->rect().contains(button)) << name;
        if (!c.bars.isNull()) {
            EXPECT_FALSE(view().intersects(button)) << name;
        }
        EXPECT_EQ(window->childAt(button.center()), child<ImageButton>(*window, name)) << name;
    }

    // The first cell of the left panel and the last of the right one, each pressable once scrolled to.
    const int last = c.level.rows * c.level.cols - 1;
    const struct {
        int panel, index, across, down;
    } corners[] = {{1, 0, 0, 0}, {3, last, across().maximum(), down().maximum()}};
    for (const auto& corner : corners) {
        across().setValue(corner.across);
        down().setValue(corner.down);
        const QPoint cell = cellInWindow(corner.panel, corner.index);
        EXPECT_TRUE(view().contains(cell)) << corner.panel;
        EXPECT_EQ(window->childAt(cell), window->panel(corner.panel)) << corner.panel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FitsTheScreen,
    ::testing::Values(
        ScreenCase{"Fits", "small", {3, 10, 10, 5}, false, {560, 256}, {0, 0}, {24, 40}},
        ScreenCase{"FitsTheLargeScreen", "large", {3, 20, 20, 10}, false, {1040, 416}, {0, 0}, {24, 40}},
        // Offscreen windows have a frame of 2 pixels: the room is 796 x 596.
        ScreenCase{"TooWide", "small", {3, 20, 20, 10}, false, {796, 432}, {0, 16}, {24, 40}},
        ScreenCase{"TooTall", "small", {3, 40, 10, 10}, false, {576, 596}, {16, 0}, {24, 40}},
        ScreenCase{"TooLarge", "small", {3, 36, 30, 10}, false, {796, 596}, {16, 16}, {24, 40}},
        ScreenCase{"TooWideAndItsBarMakesItTooTall", "small", {3, 31, 30, 10}, false, {796, 596}, {16, 16}, {24, 40}},
        // Maximised: the design centred where it fits, and centred up and down where only its width scrolls.
        ScreenCase{"MaximisedLargerThanTheLevel", "small", {3, 10, 10, 5}, true, {796, 596}, {0, 0}, {142, 210}},
        ScreenCase{"MaximisedSmallerThanTheLevel", "small", {3, 20, 20, 10}, true, {796, 596}, {0, 16}, {24, 122}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, TheArrowsBringThePanelOfTheNewlyShownLayerIntoView)
{
    start("small", {5, 20, 20, 10});
    ASSERT_TRUE(window->SwitchLevel(3));
    ASSERT_TRUE(across().isVisible());
    const auto panelShown = [&](int panel) {
        const LayerPanel* p = window->panel(panel);
        return view().contains(QRect(p->mapTo(window.get(), QPoint(0, 0)), p->size()));
    };
    ASSERT_FALSE(panelShown(3));

    QTest::mouseClick(child<ImageButton>(*window, "SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(testing::layerLabelTexts(*window), (QStringList{"2", "3", "4"}));
    EXPECT_TRUE(panelShown(3));
    EXPECT_FALSE(panelShown(1));
    // Nothing moved up or down, and the frame's right edge shows.
    EXPECT_EQ(across().value(), across().maximum());
    EXPECT_EQ(down().value(), 0);

    QTest::mouseClick(child<ImageButton>(*window, "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(testing::layerLabelTexts(*window), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(panelShown(1));
    EXPECT_EQ(across().value(), 0);
}

TEST_F(ScreenTest, TheWheelScrollsUpAndDownOrAcrossALevelThatIsOnlyTooWide)
{
    struct Case {
        const char* name;
        LevelSpec level;
        bool acrossMoves, downMoves;
    } const cases[] = {{"too wide", {3, 20, 20, 10}, true, false}, {"too large", {3, 36, 30, 10}, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("small", c.level);
        ASSERT_TRUE(window->SwitchLevel(3));
        // Turned towards the player over a cell of the middle panel, whence the platform's
        // wheel events reach the area's viewport (the end-to-end test turns a real one).
        const QPoint at = window->panel(2)->mapTo(area().viewport(), testing::cellCentre(*window->panel(2), 0));
        QWheelEvent wheel(at, area().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area().viewport(), &wheel);
        EXPECT_EQ(across().value() > 0, c.acrossMoves);
        EXPECT_EQ(down().value() > 0, c.downMoves);
    }
}

TEST_F(ScreenTest, ScrollBarsReadTheirNames)
{
    start("small", {3, 36, 30, 10});
    ASSERT_TRUE(window->SwitchLevel(3));
    EXPECT_EQ(across().accessibleName(), QStringLiteral("Прокрутка поля по горизонтали"));
    EXPECT_EQ(down().accessibleName(), QStringLiteral("Прокрутка поля по вертикали"));
    // Presses on the field never give the keyboard to the area.
    QTest::mouseClick(window->panel(1), Qt::RightButton, {}, testing::cellCentre(*window->panel(1), 0));
    EXPECT_FALSE(area().hasFocus());
}

}  // namespace
}  // namespace brinova
