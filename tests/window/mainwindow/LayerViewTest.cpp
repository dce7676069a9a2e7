// The layer view: looks from cell codes, painting in and out of view, scrolling, hover frames, floods.
#include "Support.h"

#include "engine/Game.h"
#include "kit/ImageButton.h"
#include "window/LayerView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace brinova {
namespace {

using testing::child;
using testing::layerLabelTexts;

// The number is the code minus 50 across the number range: for example 63 gives 13 and 76 gives
// 26. Codes below that range, and CellMine, are blank; codes from 100 to 127 are flags.
TEST(CellLook, KindAndNumberFollowTheCodeRanges)
{
    struct Case {
        CellCode code;
        PaintKind kind;
        int number;
    };
    const Case cases[] = {{0, pkBlank, 0},    {26, pkBlank, 0},  {CellMine, pkBlank, 0}, {50, pkNumber, 0},
                          {63, pkNumber, 13}, {76, pkNumber, 26}, {CellBlown, pkMine, 0}, {100, pkFlag, 0},
                          {127, pkFlag, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CellImageKind(c.code), c.kind) << int(c.code);
        EXPECT_EQ(CellImageNumber(c.code), c.number) << int(c.code);
    }
}

// Rows and columns count from 1. Index 7 in 6 columns is row 7/6+1 = 2 and column 7%6+1 = 2. Index
// 399 in 20 columns is row 20, column 20.
TEST(CellLook, ButtonIndexTurnsIntoRowAndColumn)
{
    struct Case {
        std::int32_t index, cols, row, col;
    };
    for (const Case& c : {Case{0, 3, 1, 1}, Case{3, 3, 2, 1}, Case{7, 6, 2, 2}, Case{399, 20, 20, 20}}) {
        EXPECT_EQ(RowOfButton(c.index, c.cols), c.row) << c.index;
        EXPECT_EQ(ColOfButton(c.index, c.cols), c.col) << c.index;
    }
}

// A shown window on a level 2 of five layers of 3 x 3 cells.
class ViewTest : public ::testing::Test {
protected:
    // Writes two levels, a 3 x 3 x 3 one and a second of `depth` layers of 3 x 3 cells holding
    // `mineCount` mines. The window is built with mines at the given three-coordinate places.
    void start(std::vector<std::array<int, 3>> mines, int depth = 5, int mineCount = 1)
    {
        dir.writeLevels({{3, 3, 3, 1}, {depth, 3, 3, mineCount}});
        window = testing::makeWindow(std::move(mines));
        testing::showWindow(*window);
    }
    // Panels are numbered 1 to 3 in these tests.
    LayerPanel& panel(int p) { return *window->panel(p); }
    void click(const char* button) { QTest::mouseClick(child<ImageButton>(*window, button), Qt::LeftButton); }
    void moveTo(int p, int index) { QTest::mouseMove(&panel(p), testing::cellCentre(panel(p), index)); }

    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    std::unique_ptr<MainWindow> window;
};

// With layer 1 first, layer 2 is panel 2. Row 3, column 1 of three columns is index (3-1)*3 +
// (1-1) = 6. The out-of-range PaintKind(7) gets the mine look, and a blank cell has an empty image
// name.
TEST_F(ViewTest, PaintCellGivesEachKindItsLook)
{
    start({{5, 3, 3}});
    struct Case {
        PaintKind kind;
        int number;
        ButtonStyle style;
        const char* image;
    };
    const Case cases[] = {{pkFlag, 0, ButtonStyle::Raised, "FLAG"},  {pkBlank, 0, ButtonStyle::Raised, ""},
                          {pkNumber, 0, ButtonStyle::Flat, "N0"},    {pkNumber, 26, ButtonStyle::Flat, "N26"},
                          {pkMine, 0, ButtonStyle::Flat, "MINE"},    {PaintKind(7), 0, ButtonStyle::Flat, "MINE"}};
    for (const Case& c : cases) {
        window->PaintCell(2, 3, 1, c.kind, c.number);
        EXPECT_EQ(panel(2).cellStyle(6), c.style) << int(c.kind);
        EXPECT_EQ(panel(2).cellImageName(6).toStdString(), c.image) << int(c.kind);
    }
}

// The cell's code 54 is set as well as painted; layer 4 lies outside panels 1 to 3. One right
// arrow makes layer 2 first, so layer 4 lands in panel 3 showing N4.
TEST_F(ViewTest, PaintingOutOfViewChangesNoButtonUntilScrolledIn)
{
    start({{5, 3, 3}});
    window->game().SetCell(4, 1, 1, 50 + 4);
    window->PaintCell(4, 1, 1, pkNumber, 4);
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(panel(p).cellImageName(0).isEmpty()) << p;
    click("SpeedButton3");
    EXPECT_EQ(panel(3).cellImageName(0), QStringLiteral("N4"));
    EXPECT_EQ(panel(3).cellStyle(0), ButtonStyle::Flat);
}

// With five layers and three panels, FirstLayer runs from 1 to 3. SpeedButton3 moves it up and
// SpeedButton2 moves it down. Until a scroll the labels keep their spaced design texts; after one
// they show bare numbers.
TEST_F(ViewTest, ArrowsScrollWithinTheBlockAndStopAtBothEnds)
{
    start({{5, 3, 3}});
    const QStringList design{QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 ")};
    click("SpeedButton2");  // already at layer 1: not even a repaint
    EXPECT_EQ(layerLabelTexts(*window), design);
    click("SpeedButton3");
    click("SpeedButton3");
    EXPECT_EQ(layerLabelTexts(*window), (QStringList{"3", "4", "5"}));
    EXPECT_EQ(window->game().FirstLayer, 3);
    click("SpeedButton3");
    EXPECT_EQ(window->game().FirstLayer, 3);
    click("SpeedButton2");
    EXPECT_EQ(layerLabelTexts(*window), (QStringList{"2", "3", "4"}));
}

TEST_F(ViewTest, ArrowsDoNothingOnAThreeLayerBlock)
{
    start({{3, 3, 3}}, 3);
    click("SpeedButton3");
    click("SpeedButton2");
    EXPECT_EQ(window->game().FirstLayer, 1);
    EXPECT_EQ(layerLabelTexts(*window).join(','), QStringLiteral(" 1 , 2 , 3 "));
}

// The release lands outside the button, so the click does not count.
TEST_F(ViewTest, AnArrowReleasedAwayFromItDoesNotScroll)
{
    start({{5, 3, 3}});
    auto* right = child<ImageButton>(*window, "SpeedButton3");
    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(20, 16));
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(-30, 16));
    EXPECT_EQ(window->game().FirstLayer, 1);
}

// Cells are 16 pixels apart. Index 24 of ten columns is row 3, column 5, so the neighbours' frames
// stand at ((5-1)*16, (3-1)*16) = (64, 32). The hovered panel shows no frame itself.
TEST_F(ViewTest, HoverFramesMarkTheSameCellInTheNeighbouringPanels)
{
    dir.writeLevels({{3, 3, 3, 1}, {3, 10, 10, 1}});
    window = testing::makeWindow({{1, 1, 1}});
    testing::showWindow(*window);

    moveTo(2, 2 * 10 + 4);  // row 3, column 5
    EXPECT_FALSE(panel(2).frameVisible());
    for (int p : {1, 3}) {
        EXPECT_TRUE(panel(p).frameVisible()) << p;
        EXPECT_EQ(panel(p).framePos(), QPoint(64, 32)) << p;
    }

    // Panel 1's only neighbour is panel 2, so panel 3's frame is hidden.
    moveTo(1, 0);
    EXPECT_FALSE(panel(1).frameVisible());
    EXPECT_FALSE(panel(3).frameVisible());
    EXPECT_TRUE(panel(2).frameVisible());
    EXPECT_EQ(panel(2).framePos(), QPoint(0, 0));

    // Entering panel 2 at the cell its frame marks: the frame is the sender.
    QTest::mouseMove(&panel(2), QPoint(2, 2));
    EXPECT_FALSE(panel(2).frameVisible());
    EXPECT_EQ(panel(1).framePos(), QPoint(0, 0));
    EXPECT_EQ(panel(3).framePos(), QPoint(0, 0));
    EXPECT_TRUE(panel(1).frameVisible());
    EXPECT_TRUE(panel(3).frameVisible());

    // Leaving the panels and a new game leave the frames where they are.
    moveTo(2, 55);
    QTest::mouseMove(window.get(), QPoint(5, 250));
    window->RestartGame();
    for (int p : {1, 3})
        EXPECT_EQ(panel(p).framePos(), QPoint(80, 80)) << p;
    EXPECT_TRUE(panel(1).frameVisible());
}

TEST_F(ViewTest, AChangeOfLevelStartsWithEveryFrameHidden)
{
    start({{5, 3, 3}});
    moveTo(2, 4);
    ASSERT_TRUE(panel(1).frameVisible());
    ASSERT_TRUE(window->SwitchLevel(2));
    for (int p = 1; p <= 3; ++p)
        EXPECT_FALSE(panel(p).frameVisible()) << p;
}

TEST_F(ViewTest, AFloodIsPaintedInTheShownLayersAndScrolledIntoViewLater)
{
    start({{5, 3, 3}});
    // Opening layer 1's corner floods the whole block.
    QTest::mouseClick(&panel(1), Qt::LeftButton, {}, testing::cellCentre(panel(1), 0));
    // One mine in the deepest corner: the whole block opens and the game is won.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Победа за 0 секунд!"));
    for (int p = 1; p <= 3; ++p) {
        for (int i = 0; i < 9; ++i) {
            ASSERT_EQ(panel(p).cellImageName(i), QStringLiteral("N0")) << p << " " << i;
            ASSERT_EQ(panel(p).cellStyle(i), ButtonStyle::Flat);
        }
    }
    // Two right arrows make layer 3 first. Layer 4's cell 8 and layer 5's cell 4 touch the mine at
    // layer 5's cell 8, so they show N1.
    click("SpeedButton3");
    click("SpeedButton3");
    EXPECT_EQ(panel(1).cellImageName(8), QStringLiteral("N0"));   // layer 3
    EXPECT_EQ(panel(2).cellImageName(0), QStringLiteral("N0"));   // layer 4, away from the mine
    EXPECT_EQ(panel(2).cellImageName(8), QStringLiteral("N1"));   // layer 4, next to it
    EXPECT_EQ(panel(3).cellImageName(4), QStringLiteral("N1"));   // layer 5
    EXPECT_EQ(panel(3).cellImageName(8), QStringLiteral("FLAG"));  // the mine, flagged by the win
    EXPECT_EQ(panel(3).cellStyle(8), ButtonStyle::Raised);
}

}  // namespace
}  // namespace brinova
