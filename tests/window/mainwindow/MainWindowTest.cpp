// The main window: layout for each level size, start-up and its failures, the press road, restart, change of level.
#include "Support.h"

#include "engine/Game.h"
#include "levelwindows/LevelCatalogue.h"
#include "kit/FrameBevel.h"
#include "kit/ImageButton.h"
#include "kit/PixelLabel.h"
#include "tests/support/FakeWindowSystem.h"
#include "window/MenuBar.h"

#include <QAction>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace brinova {
namespace {

using testing::child;
using testing::LevelSpec;

// One layout case: the levels written before start-up, the level to switch to, and the expected
// geometry of the window and of each control.
struct LayoutCase {
    const char* name;
    std::vector<LevelSpec> levels;
    int switchTo;  // 0: as left by start-up
    // After a switch the client is 48 per column plus 80 wide and 16 per row plus 96 high, so a 3
    // x 3 level gives 224 x 144.
    QSize client;
    // After a switch the bevel sits at (16, 32) and is 32 narrower and 80 shorter than the client;
    // the start-up cases keep the designed 529 x 177 at (16, 31).
    QRect bevel;
    // Left edges of the three square layer panels, each panelSize wide and panelSize plus 16
    // apart: 24, 88, 152 for size 48.
    std::array<int, 3> panelLefts;
    int panelTop;
    int panelSize;
    QPoint mineCounter;
    // Each layer label's left is 7 less than its panel's horizontal centre: 24 + 48 / 2 - 7 = 41.
    std::array<int, 3> layerLabelLefts;
    int layerLabelTop;
    // After a switch buttonTop is panelTop plus panelSize plus 16 (40 + 48 + 16 = 104), and
    // smileyLeft is (client width - 33) / 2 rounded down.
    int buttonTop, smileyLeft, leftArrow, rightArrow;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesEveryControlByTheLevelSize)
{
    const LayoutCase& c = GetParam();
    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    // Levels are written first because the window reads them as it starts; an empty BoxRecorder
    // then shows that neither start-up nor the switch raised an error box.
    dir.writeLevels(c.levels);
    auto window = testing::makeWindow();
    testing::showWindow(*window);
    if (c.switchTo != 0) {
        // switchTo is a 1-based level number; a refused switch ends the case here.
        ASSERT_TRUE(window->SwitchLevel(c.switchTo));
    }
    // Joining the recorded texts puts any error message into the failure report.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();

    EXPECT_EQ(window->size(), c.client);
    EXPECT_EQ(child<FrameBevel>(*window, "Bevel1")->geometry(), c.bevel);
    // Panels are numbered 1 to 3, from left to right.
    for (int p = 1; p <= 3; ++p) {
        const QRect expected(c.panelLefts[p - 1], c.panelTop, c.panelSize, c.panelSize);
        EXPECT_EQ(window->panel(p)->geometry(), expected) << "panel " << p;
    }
    EXPECT_EQ(child<PixelLabel>(*window, "Label1")->pos(), c.mineCounter);
    const char* labels[] = {"Label3", "Label4", "Label5"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(child<PixelLabel>(*window, labels[i])->pos(), QPoint(c.layerLabelLefts[i], c.layerLabelTop)) << labels[i];
    EXPECT_EQ(child<ImageButton>(*window, "SpeedButton1")->pos(), QPoint(c.smileyLeft, c.buttonTop));
    EXPECT_EQ(child<ImageButton>(*window, "SpeedButton2")->pos(), QPoint(c.leftArrow, c.buttonTop));
    EXPECT_EQ(child<ImageButton>(*window, "SpeedButton3")->pos(), QPoint(c.rightArrow, c.buttonTop));
    // The menu bar never moves.
    EXPECT_EQ(child<ImageButton>(*window, "SpeedButton6")->geometry(), QRect(144, 4, 73, 13));
}

// Levels as {depth, size, size, mines}; start-up opens level 2, the 10 x 10 one.
const std::vector<LevelSpec> sizes{{3, 3, 3, 1}, {4, 10, 10, 5}, {3, 20, 20, 10}};

// Switch10x10 worked through: client 48 * 10 + 80 = 560 by 16 * 10 + 96 = 256, panels 160 wide
// from 24 in steps of 176, counter at (560 - 57) / 2 = 251, smiley at (560 - 33) / 2 = 263. The
// start-up cases keep the designed 562 x 256 window whichever level loads, while the panels
// already take the level's size.
INSTANTIATE_TEST_SUITE_P(
    Levels, Layout,
    ::testing::Values(
        LayoutCase{"StartUp10x10", sizes, 0, {562, 256}, {16, 31, 529, 177}, {24, 200, 376}, 39, 160, {252, 26},
                   {97, 273, 449}, 202, 216, 264, 32, 488},
        LayoutCase{"StartUp3x3", {{3, 3, 3, 1}, {3, 3, 3, 1}}, 0, {562, 256}, {16, 31, 529, 177}, {24, 88, 152}, 39,
                   48, {252, 26}, {41, 105, 169}, 202, 216, 264, 32, 488},
        LayoutCase{"Switch3x3", sizes, 1, {224, 144}, {16, 32, 192, 64}, {24, 88, 152}, 40, 48, {83, 27},
                   {41, 105, 169}, 90, 104, 95, 32, 151},
        LayoutCase{"Switch10x10", sizes, 2, {560, 256}, {16, 32, 528, 176}, {24, 200, 376}, 40, 160, {251, 27},
                   {97, 273, 449}, 202, 216, 263, 32, 487},
        LayoutCase{"Switch20x20", sizes, 3, {1040, 416}, {16, 32, 1008, 336}, {24, 360, 696}, 40, 320, {491, 27},
                   {177, 513, 849}, 362, 376, 503, 32, 967}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A shown window on level 2: three layers of 3 x 3 cells with one mine in the deepest corner.
class WindowTest : public ::testing::Test {
protected:
    // start() is kept out of SetUp so that tests needing other levels can write them and build
    // their own window instead.
    void start()
    {
        // Level 2, the one start-up opens, is the 3 x 3 x 3 board with one mine; level 3 (depth 5,
        // 4 x 4, 2 mines) is the switch target.
        dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}, {5, 4, 4, 2}});
        window = testing::makeWindow({{3, 3, 3}});
        testing::showWindow(*window);
    }
    LayerPanel& panel(int p) { return *window->panel(p); }
    QString mineLabel() { return child<PixelLabel>(*window, "Label1")->text(); }
    // The game clock is found by its object name, so it must stay named Timer1.
    QTimer* clock() { return window->findChild<QTimer*>(QStringLiteral("Timer1")); }
    // Clicks the centre of cell index on panel p, with no modifier keys.
    void press(int p, int index, Qt::MouseButton button)
    {
        QTest::mouseClick(&panel(p), button, {}, testing::cellCentre(panel(p), index));
    }

    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    // Declared last, the window is destroyed before the box recorder and the play directory.
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowTest, StartsOnLevelTwoInTheDesignedState)
{
    start();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(window->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brinova"));
    // LevelIndex counts from 1.
    EXPECT_EQ(window->game().LevelIndex, 2);
    EXPECT_FALSE(window->game().GameOver);
    EXPECT_EQ(mineLabel(), QStringLiteral("Мин 1"));
    // At start-up the layer labels still hold their padded designed texts; after a new game they
    // read bare digits.
    EXPECT_EQ(testing::layerLabelTexts(*window).join(','), QStringLiteral(" 1 , 2 , 3 "));
    EXPECT_TRUE(clock()->isActive());
    // One tick per second drives the seconds count in the caption.
    EXPECT_EQ(clock()->interval(), 1000);
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(WindowTest, TheCounterAndLayerNumbersShowCrispInTheirDesignedBoxes)
{
    start();
    // Four flags over the level's one mine: the counter goes below zero.
    for (int index : {0, 1, 2, 3})
        press(1, index, Qt::RightButton);
    // One mine less four flags gives -3.
    ASSERT_EQ(mineLabel(), QStringLiteral("Мин -3"));
    // The whole window is grabbed so the boxes are checked as composed on screen, not as each
    // label draws itself.
    const QImage shown = window->grab().toImage();
    for (const char* name : {"Label1", "Label3", "Label4", "Label5"}) {
        SCOPED_TRACE(name);
        auto* label = child<PixelLabel>(*window, name);
        // On screen the box shows what the label alone draws: yellow and black only, no edge shades.
        PixelLabel alone(QStringLiteral("alone"), label->text(), QRect(QPoint(0, 0), label->size()), nullptr);
        const QImage expected = alone.grab().toImage();
        for (int y = 0; y < label->height(); ++y)
            for (int x = 0; x < label->width(); ++x) {
                const QRgb pixel = shown.pixel(label->x() + x, label->y() + y);
                // Only opaque yellow or opaque black may appear: any blended edge shade fails
                // here.
                ASSERT_TRUE(pixel == 0xFFFFFF00 || pixel == 0xFF000000) << x << "," << y;
                ASSERT_EQ(pixel, expected.pixel(x, y)) << x << "," << y;
            }
    }
    // "Мин -3" is 36 columns wide in the 57-column box: ink from column 10 to 45.
    auto* counter = child<PixelLabel>(*window, "Label1");
    // first and last become the leftmost and rightmost columns holding any black pixel; both stay
    // -1 if the box shows no ink.
    int first = -1, last = -1;
    for (int x = 0; x < counter->width(); ++x)
        for (int y = 0; y < counter->height(); ++y)
            if (shown.pixel(counter->x() + x, counter->y() + y) == 0xFF000000) {
                first = first < 0 ? x : first;
                last = x;
            }
    // 36 inked columns from column 10 leave 10 blank on the left and 11 on the right of the
    // 57-column box.
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 45);
}

// One click and what it should leave: the cell's style and image name, the counter text and the
// caption.
struct PressCase {
    const char* name;
    int panel, index;
    Qt::MouseButton button;
    ButtonStyle style;
    const char* image;
    const char* label;
    const char* caption;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressRoad : public WindowTest, public ::testing::WithParamInterface<PressCase> {};

// Each case starts a fresh game and makes a single click.
TEST_P(PressRoad, TurnsAPressIntoTheCellsNewLook)
{
    const PressCase& c = GetParam();
    start();
    press(c.panel, c.index, c.button);
    EXPECT_EQ(panel(c.panel).cellStyle(c.index), c.style);
    EXPECT_EQ(panel(c.panel).cellImageName(c.index).toStdString(), c.image);
    EXPECT_EQ(mineLabel().toStdString(), c.label);
    EXPECT_EQ(window->windowTitle().toStdString(), c.caption);
}

// On the 3 x 3 x 3 board the centre of layer 2 opens as N1 or, flagged, drops the counter to 0; a
// middle click leaves it raised with no image; panel 3 cell 8 is the mine; panel 1 cell 0 gives
// the win caption at once, with 0 seconds, before the clock first ticks.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PressRoad,
    ::testing::Values(PressCase{"LeftOpens", 2, 4, Qt::LeftButton, ButtonStyle::Flat, "N1", "Мин 1", "Brinova"},
                      PressCase{"RightFlags", 2, 4, Qt::RightButton, ButtonStyle::Raised, "FLAG", "Мин 0", "Brinova"},
                      PressCase{"MiddleDoesNothing", 2, 4, Qt::MiddleButton, ButtonStyle::Raised, "", "Мин 1",
                                "Brinova"},
                      PressCase{"LeftOnTheMineLoses", 3, 8, Qt::LeftButton, ButtonStyle::Flat, "MINE", "Мин 1",
                                "Brinova"},
                      PressCase{"LeftOnAnEmptyCellWins", 1, 0, Qt::LeftButton, ButtonStyle::Flat, "N0", "Мин 1",
                                "Победа за 0 секунд!"}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheClockCountsInTheCaption)
{
    start();
    // Within two seconds one tick must have replaced the caption with the elapsed seconds, 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("1"); }, 2000));
}

TEST_F(WindowTest, ANewGameDuringPlayStartsOverWithoutRestartingTheClock)
{
    start();
    // Both routes to a new game, the smiley and the Game menu's New entry, run in turn on the same
    // window.
    const std::function<void()> restarts[] = {
        [&] { QTest::mouseClick(child<ImageButton>(*window, "SpeedButton1"), Qt::LeftButton); },
        [&] { window->menuBar().newGameAction->trigger(); }};
    for (const auto& restart : restarts) {
        // A flag and an opened cell give the new game something to undo; the counter reads 0
        // before it.
        press(1, 0, Qt::RightButton);
        press(2, 4, Qt::LeftButton);
        ASSERT_EQ(mineLabel(), QStringLiteral("Мин 0"));
        // The wait lets part of the running second pass, so a timer started again would show more
        // remaining time than was read.
        QTest::qWait(300);
        const int remaining = clock()->remainingTime();
        restart();
        EXPECT_TRUE(clock()->isActive());
        // A timer started again would have close to its full 1000 ms left, more than the value
        // read before the new game.
        EXPECT_LE(clock()->remainingTime(), remaining);
        EXPECT_EQ(mineLabel(), QStringLiteral("Мин 1"));
        EXPECT_EQ(testing::layerLabelTexts(*window), (QStringList{"1", "2", "3"}));
        for (int p = 1; p <= 3; ++p) {
            for (int i = 0; i < 9; ++i) {
                // All 27 cells must return raised and without an image.
                ASSERT_EQ(panel(p).cellStyle(i), ButtonStyle::Raised);
                ASSERT_TRUE(panel(p).cellImageName(i).isEmpty());
            }
        }
    }
}

TEST_F(WindowTest, TheSmileyReleasedAwayStartsNoGame)
{
    start();
    press(2, 4, Qt::RightButton);
    auto* smiley = child<ImageButton>(*window, "SpeedButton1");
    QTest::mousePress(smiley, Qt::LeftButton, {}, QPoint(16, 16));
    // The release at x 60 lies well to the right of the smiley, so no new game starts and the flag
    // set before stays.
    QTest::mouseRelease(smiley, Qt::LeftButton, {}, QPoint(60, 16));
    EXPECT_EQ(panel(2).cellImageName(4), QStringLiteral("FLAG"));
}

TEST_F(WindowTest, AChangeOfLevelKeepsTheTopLeftCorner)
{
    start();
    window->move(120, 70);
    const QPoint corner = window->pos();
    ASSERT_TRUE(window->SwitchLevel(3));
    EXPECT_EQ(window->pos(), corner);
    // A 4 x 4 level gives 48 * 4 + 80 = 272 by 16 * 4 + 96 = 160.
    EXPECT_EQ(window->size(), QSize(48 * 4 + 80, 16 * 4 + 96));
    EXPECT_EQ(window->game().Depth, 5);
    EXPECT_EQ(window->game().LevelIndex, 3);
    // Each panel holds one more item than it has cells: 17 for 16 here, as 10 for 9 on the 3 x 3
    // board.
    EXPECT_EQ(panel(2).itemCount(), 17);
    EXPECT_EQ(mineLabel(), QStringLiteral("Мин 2"));
    // With depth 5 the three panels still show layers 1 to 3 after the switch.
    EXPECT_EQ(testing::layerLabelTexts(*window), (QStringList{"1", "2", "3"}));
}

TEST_F(WindowTest, AChangeOfLevelLargerThanTheRoomLeftMovesTheWindowOnlyAsFarAsKeepsItOnTheScreen)
{
    // The small screen is 800 x 600, and offscreen windows have a frame of 2 pixels.
    struct Case {
        const char* name;
        LevelSpec level;
        QSize client;
    } const cases[] = {{"fits the screen", {3, 10, 10, 1}, {560, 256}},
                       {"wider than the screen: as wide as the screen, scrolled", {3, 20, 20, 10}, {796, 432}}};
    // The first level fits 800 x 600; the second would need 1040 x 416, so its width becomes 800
    // less the two 2-pixel frame sides, 796, and its height 432.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass writes its own levels and replaces the window; assigning the unique_ptr
        // destroys the previous one.
        dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}, c.level});
        window = testing::makeWindow({{3, 3, 3}});
        testing::showWindow(*window);
        QScreen* small = testing::namedScreen("small");
        ASSERT_NE(small, nullptr);
        const QRect screen = small->availableGeometry();
        // The window is put 300 by 200 from the bottom-right corner, so either new size overruns
        // both the right and the bottom edge.
        testing::moveToScreen(*window, *small, QPoint(screen.width() - 300, screen.height() - 200));
        ASSERT_TRUE(window->SwitchLevel(3));
        EXPECT_EQ(window->size(), c.client);
        // The frame touches the screen's right edge or, as wide as the screen, both.
        const QRect frame = window->frameGeometry();
        // QRect's right() and bottom() are inclusive, hence the + 1; std::max pins a frame as wide
        // as the screen to its left edge.
        const int left = std::max(screen.left(), screen.right() + 1 - frame.width());
        EXPECT_EQ(frame.topLeft(), QPoint(left, screen.bottom() + 1 - frame.height()));
    }
}

TEST_F(WindowTest, AChangeOfLevelToTheSameLevelStartsItAfresh)
{
    start();
    press(2, 4, Qt::RightButton);
    // The right arrow is pressed before the switch, which must still leave FirstLayer at 1.
    QTest::mouseClick(child<ImageButton>(*window, "SpeedButton3"), Qt::LeftButton);
    ASSERT_TRUE(window->SwitchLevel(2));
    EXPECT_TRUE(panel(2).cellImageName(4).isEmpty());
    EXPECT_EQ(window->game().FirstLayer, 1);
    EXPECT_EQ(mineLabel(), QStringLiteral("Мин 1"));
}

TEST_F(WindowTest, ASizeGivenByTheWindowManagerIsKeptWithTheLayoutCentredInIt)
{
    start();
    // As a window manager gives it after a drag of the border: the window keeps it,
    // its contents centred, rather than shrinking back under the pointer.
    window->resize(700, 400);
    // The wait gives any queued layout time to run before the size is read.
    QTest::qWait(400);
    EXPECT_EQ(window->size(), QSize(700, 400));
    auto* bevel = child<FrameBevel>(*window, "Bevel1");
    // The bevel keeps its 529 x 177, centred across and 8 above the centre down: (700 - 529) / 2 =
    // 85 and (400 - 177) / 2 - 8 = 103.
    EXPECT_EQ(bevel->geometry(), QRect((700 - 529) / 2, (400 - 177) / 2 - 8, 529, 177));
    EXPECT_EQ(window->panel(1)->pos(), bevel->pos() + QPoint(8, 8));
    // The smiley is centred as 33 wide: (700 - 33) / 2 = 333.
    EXPECT_EQ(child<ImageButton>(*window, "SpeedButton1")->x(), (700 - 33) / 2);

    // A change of level gives the window the level's size again.
    ASSERT_TRUE(window->SwitchLevel(1));
    EXPECT_EQ(window->size(), QSize(224, 144));
}

TEST_F(WindowTest, MaximisingCentresTheLayoutAndAChangeOfLevelRestoresFirst)
{
    start();
    window->showMaximized();
    // The window manager maximises later; the wait ends once the width passes the designed 562.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() > 562; }, 2000));
    auto* bevel = child<FrameBevel>(*window, "Bevel1");
    EXPECT_EQ(bevel->x(), (window->width() - bevel->width()) / 2);
    EXPECT_EQ(bevel->y(), (window->height() - bevel->height()) / 2 - 8);
    EXPECT_EQ(window->panel(1)->pos(), bevel->pos() + QPoint(8, 8));
    // The picture SpeedButton5 stays at (16, 4) while the rest of the layout is centred.
    EXPECT_EQ(child<ImageButton>(*window, "SpeedButton5")->pos(), QPoint(16, 4));

    ASSERT_TRUE(window->SwitchLevel(1));
    // The switch leaves the maximised state first, then the window takes the level's size.
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(224, 144); }, 2000));
    EXPECT_EQ(bevel->geometry(), QRect(16, 32, 192, 64));
}

// The main window under a window system the test controls.
class WindowSystemTest : public WindowTest {
protected:
    // The fake is in place for the fixture's whole life, from before start() builds the window.
    brinova::test::FakeWindowSystemInUse fake;
};

TEST_F(WindowSystemTest, TellsItsFrameFunctionsAtEveryShowAndIsFollowed)
{
    start();
    window->hide();
    window->show();
    // One hint read per show: the first in start(), the second after hide and show.
    ASSERT_EQ(fake.system.hintsRead.size(), 2u);
    // A system menu, minimise and maximise besides close; no resize handles.
    for (const auto& read : fake.system.hintsRead) {
        EXPECT_EQ(read.window, QStringLiteral("Form1"));
        // Fields not named in the designated initialiser are expected at their defaults, so any
        // extra frame function fails the comparison.
        EXPECT_TRUE((read.functions == FrameFunctions{.systemMenu = true, .minimise = true, .maximise = true}));
    }
    // The window is followed once, though it is shown twice.
    EXPECT_EQ(fake.system.followed, std::vector<QString>{QStringLiteral("Form1")});
}

TEST_F(WindowSystemTest, TheCaptionTellsTheWindowSystemAsTheClockTicks)
{
    start();
    // Changes already counted during start-up are left out of the comparison.
    const int before = fake.system.captionChanges;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("1"); }, 2000));
    EXPECT_GT(fake.system.captionChanges, before);
}

TEST_F(WindowSystemTest, AChangeOfLevelWhileMaximisedTakesTheLevelsSizeOnlyOnceRestored)
{
    start();
    // The client origin on screen before maximising is what the restore must give back.
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() > 562; }, 2000));

    ASSERT_TRUE(window->SwitchLevel(1));
    // The fake keeps the restore open until finishRestore(), so the state in between can be
    // checked.
    ASSERT_TRUE(fake.system.restoring());
    // While the window system restores the window, a size of the program's own would
    // carry the maximised place: the level waits, drawn in whatever size there is.
    QTest::qWait(50);
    EXPECT_NE(window->size(), QSize(224, 144));
    // The bevel already takes level 1's size inside the larger window.
    EXPECT_EQ(child<FrameBevel>(*window, "Bevel1")->size(), QSize(192, 64));

    // Ending the restore lets the waiting level size apply at once, with the client origin back
    // where it was.
    fake.system.finishRestore();
    EXPECT_EQ(window->size(), QSize(224, 144));
    EXPECT_EQ(window->mapToGlobal(QPoint(0, 0)), corner);
}

TEST_F(WindowSystemTest, NoSizeIsTakenWhileTheWindowSystemStillHoldsTheWindowMaximised)
{
    start();
    // A compositor that holds the window maximised drops a program whose window takes
    // a size of its own: the level's size waits, as the least size.
    fake.system.resizeAllowed = false;
    // Level 3 is 4 x 4 and needs 272 x 160.
    ASSERT_TRUE(window->SwitchLevel(3));
    EXPECT_EQ(window->size(), QSize(562, 256));
    // The level's size is kept as the least size in place of a resize.
    EXPECT_EQ(window->minimumSize(), QSize(48 * 4 + 80, 16 * 4 + 96));
}

// Start-up failures: the error box, then the designed window with empty panels and no game.
struct FailedStartCase {
    const char* name;
    std::string file;  // empty: no levels file at all
    // Exact text of the single error box expected.
    std::string box;
};

void PrintTo(const FailedStartCase& c, std::ostream* os) { *os << c.name; }

class FailedStart : public ::testing::TestWithParam<FailedStartCase> {};

TEST_P(FailedStart, ShowsTheErrorAndLeavesTheDesignedWindow)
{
    const FailedStartCase& c = GetParam();
    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    if (!c.file.empty())
        dir.writeRaw(c.file);
    auto window = testing::makeWindow();
    testing::showWindow(*window);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts.front().toStdString(), c.box);

    EXPECT_FALSE(window->game().HasBoard());
    // The window keeps its designed size, caption, counter text and empty 161-pixel panels.
    EXPECT_EQ(window->size(), QSize(562, 256));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brinova"));
    EXPECT_EQ(child<PixelLabel>(*window, "Label1")->text(), QStringLiteral(" Мин 25 "));
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(window->panel(p)->itemCount(), 0) << p;
        EXPECT_EQ(window->panel(p)->size(), QSize(161, 161)) << p;
    }
    // The clock runs even with no game.
    EXPECT_TRUE(window->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    // Nothing to press and nothing to restart; the window stays usable.
    QTest::mouseClick(window->panel(2), Qt::LeftButton, {}, QPoint(80, 80));
    QTest::mouseClick(child<ImageButton>(*window, "SpeedButton1"), Qt::LeftButton);
    EXPECT_FALSE(window->game().HasBoard());
    EXPECT_EQ(boxes.texts.size(), 1);
}

// Builds the box text for a refused level, the check's message plus a full stop; it is used only
// with numbers the check refuses, so the dereferenced result holds text.
std::string refusal(int depth, int rows, int cols, int mines)
{
    return *CheckLevelNumbers(depth, rows, cols, mines) + ".";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedStart,
    ::testing::Values(
        FailedStartCase{"MissingFile", "", "File not found."},
        // Not "…а не 0": the player learns the level is missing, not that it has no layers.
        FailedStartCase{"OneLevel", testing::levelsFileBytes({{3, 3, 3, 1}}), "В файле Levels.txt нет уровня 2."},
        FailedStartCase{"LevelTwoTooShallow", testing::levelsFileBytes({{3, 3, 3, 1}, {2, 10, 10, 5}}),
                        refusal(2, 10, 10, 5)},
        FailedStartCase{"LevelTwoFullOfMines", testing::levelsFileBytes({{3, 3, 3, 1}, {3, 3, 3, 27}}),
                        refusal(3, 3, 3, 27)},
        FailedStartCase{"DamagedNumbers", "L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 x 3 1 09999\r\n",
                        "Invalid numeric input: уровень 2, строка 5."},
        // Lines ending in LF alone: one box that says so, not the "…а не 0" of a file read as one level.
        FailedStartCase{"LfLineEnds", "L1\n3 3 3 1 09999\n            \nL2\n3 10 10 5 09999\n            \n",
                        "Строка 1 файла Levels.txt кончается не на CR LF, а на один LF (так сохраняют файлы "
                        "редакторы Linux). Игра читает строки только до CR LF и в такой файл ничего не пишет: "
                        "сохраните его с концами строк CR LF (Windows)."}),
    [](const ::testing::TestParamInfo<FailedStartCase>& info) { return std::string(info.param.name); });

// A switch that fails shows the error and leaves the running game as it was.
TEST_F(WindowTest, AFailedChangeOfLevelKeepsThePreviousLevelPlayable)
{
    // Level 3 has depth 2, which the level check refuses; the window is built here, not by
    // start(), to use this file.
    dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}, {2, 4, 4, 2}});
    window = testing::makeWindow({{3, 3, 3}});
    testing::showWindow(*window);
    press(2, 4, Qt::RightButton);
    const QSize size = window->size();

    // The first pass leaves the file in place and asks for the refused level 3; the second deletes
    // the file and asks for level 1.
    const std::function<void()> breakages[] = {[] {}, [&] { dir.removeLevels(); }};
    const std::string texts[] = {refusal(2, 4, 4, 2), "File not found."};
    for (int k = 0; k < 2; ++k) {
        breakages[k]();
        // Earlier boxes are cleared so each pass counts only its own.
        boxes.texts.clear();
        EXPECT_FALSE(window->SwitchLevel(k == 0 ? 3 : 1));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts.front().toStdString(), texts[k]);
        EXPECT_EQ(window->game().LevelIndex, 2);
        EXPECT_EQ(window->game().Depth, 3);
        EXPECT_EQ(window->size(), size);
        EXPECT_EQ(panel(2).itemCount(), 10);
        // The flag on layer 2's centre cell stays in the game's cell data as well as on screen.
        EXPECT_EQ(window->game().CellAt(2, 2, 2), CellFlagBase + 1);
        EXPECT_EQ(panel(2).cellImageName(4), QStringLiteral("FLAG"));
    }
    // After both refusals the old board still answers presses.
    press(1, 1, Qt::LeftButton);
    EXPECT_EQ(panel(1).cellImageName(1), QStringLiteral("N0"));
}

TEST_F(WindowTest, AFailedChangeFromTheMenuPutsTheCheckMarkBack)
{
    dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}, {2, 4, 4, 2}});
    window = testing::makeWindow({{3, 3, 3}});
    testing::showWindow(*window);
    // The Levels menu has one checkable entry per level in the file.
    const QList<QAction*> entries = window->catalogue().entries();
    ASSERT_EQ(entries.size(), 3);
    // Choosing level 3 is refused, so the mark goes back to level 2, the level still in play.
    entries[2]->trigger();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_FALSE(entries[2]->isChecked());
    // Choosing level 1 succeeds and moves the mark.
    entries[0]->trigger();
    EXPECT_EQ(window->size(), QSize(224, 144));
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());
}

}  // namespace
}  // namespace brinova
