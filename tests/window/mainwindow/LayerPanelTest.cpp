// The layer panel: grid building and teardown, item numbering, hit-testing, press and move reports, painting.
#include "Support.h"

#include "kit/ButtonFace.h"
#include "kit/ImageSet.h"
#include "window/LayerPanel.h"
#include "kit/Look.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brinova {
namespace {

struct Press {
    std::int32_t index;
    Qt::MouseButton button;
};

// A shown panel whose handlers record what they receive.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(400, 400);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void build(int rows, int cols)
    {
        panel.CreateButtons(
            rows, cols,
            [this](PanelItem item, Qt::MouseButton b) {
                EXPECT_EQ(item.panel, &panel);
                presses.push_back({item.index, b});
            },
            [this](PanelItem item) {
                EXPECT_EQ(item.panel, &panel);
                moves.push_back(item.index);
            });
    }
    QImage grabbed() { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the window shows once everything asked for is painted: the panel's own paints,
    // not a fresh render of it.
    QImage onScreen()
    {
        QApplication::processEvents();
        return m_window.screen()->grabWindow(m_window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget m_window;
    LayerPanel panel{&m_window};
    std::vector<Press> presses;
    std::vector<std::int32_t> moves;
};

struct GridCase {
    int rows, cols;
    QSize size;
    std::int32_t probe;  // an item index and where its button stands
    QPoint probePos;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.rows << "x" << c.cols; }

class PanelGrid : public PanelTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(PanelGrid, BuildsRowByRowWithTheFrameLast)
{
    const GridCase& c = GetParam();
    build(c.rows, c.cols);
    EXPECT_EQ(panel.RowCount, c.rows);
    EXPECT_EQ(panel.ColCount, c.cols);
    EXPECT_EQ(panel.size(), c.size);
    EXPECT_EQ(panel.itemCount(), c.rows * c.cols + 1);
    EXPECT_EQ(panel.itemPos(c.probe), c.probePos);
    EXPECT_TRUE(panel.isFrame(c.rows * c.cols));
    EXPECT_FALSE(panel.isFrame(c.rows * c.cols - 1));
    EXPECT_FALSE(panel.frameVisible());
    EXPECT_EQ(panel.framePos(), QPoint(0, 0));
    // Every cell starts raised without an image, and the pointer finds it again.
    for (std::int32_t i = 0; i < c.rows * c.cols; ++i) {
        ASSERT_EQ(panel.cellStyle(i), ButtonStyle::Raised);
        ASSERT_TRUE(panel.cellImageName(i).isEmpty());
        ASSERT_EQ(panel.itemAt(panel.itemPos(i) + QPoint(15, 15)), i);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelGrid,
                         ::testing::Values(GridCase{3, 3, {48, 48}, 3, {0, 16}},
                                           GridCase{20, 20, {320, 320}, 399, {304, 304}},
                                           GridCase{4, 6, {96, 64}, 7, {16, 16}}));

TEST_F(PanelTest, ClearingEmptiesThePanelAndARebuildNumbersFromZero)
{
    panel.ClearButtons();  // never built: nothing to free
    EXPECT_EQ(panel.itemCount(), 0);
    build(3, 3);
    panel.showFrameAt(QPoint(16, 16));
    panel.ClearButtons();
    EXPECT_EQ(panel.itemCount(), 0);
    EXPECT_EQ(panel.itemAt(QPoint(5, 5)), -1);
    build(4, 6);
    EXPECT_EQ(panel.itemCount(), 25);
    EXPECT_EQ(panel.itemAt(QPoint(1, 1)), 0);
    EXPECT_FALSE(panel.frameVisible());
}

TEST_F(PanelTest, PressesReportTheCellAndTheirMouseButton)
{
    build(3, 3);
    const std::vector<Press> expected{{0, Qt::LeftButton}, {4, Qt::RightButton}, {8, Qt::MiddleButton}};
    for (const Press& p : expected)
        QTest::mouseClick(&panel, p.button, {}, testing::cellCentre(panel, p.index));
    ASSERT_EQ(presses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(presses[i].index, expected[i].index);
        EXPECT_EQ(presses[i].button, expected[i].button);
    }
}

TEST_F(PanelTest, TheFrameLiesAboveTheCellsTakesMovesButNoPresses)
{
    build(3, 3);
    panel.showFrameAt(QPoint(16, 16));
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(presses.empty());
    QTest::mouseMove(&panel, QPoint(21, 21));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), 9);
    // The frame covers 15 x 15 pixels: the next cell's last row is not under it.
    EXPECT_EQ(panel.itemAt(QPoint(16 + 15, 16 + 15)), 4);
    panel.hideFrame();
    QTest::mouseMove(&panel, QPoint(22, 22));
    EXPECT_EQ(moves.back(), 4);
}

TEST_F(PanelTest, TheHeldCellKeepsReportingMovesUntilTheRelease)
{
    build(3, 3);
    QTest::mousePress(&panel, Qt::LeftButton, {}, testing::cellCentre(panel, 0));
    QTest::mouseMove(&panel, testing::cellCentre(panel, 8));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), 0);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, testing::cellCentre(panel, 8));
    QTest::mouseMove(&panel, testing::cellCentre(panel, 7));
    EXPECT_EQ(moves.back(), 7);
}

// A flood changes more cells at once than are asked for one by one: every changed cell
// still reaches the screen, and the cells changed back too.
TEST_F(PanelTest, AFloodOfChangedCellsAllReachTheScreen)
{
    build(20, 20);
    QApplication::processEvents();
    const QImage& n0 = images::image(QStringLiteral("N0"));
    // A raised cell's top-left pixel is its lit edge; a flat opened cell has no border there.
    auto cornerOf = [this](const QImage& shot, std::int32_t index) {
        return shot.pixel(panel.mapTo(&m_window, panel.cellRect(index).topLeft()));
    };
    const QRgb lit = look::buttonLight().rgb();
    const QRgb face = look::buttonFace().rgb();
    ASSERT_EQ(cornerOf(onScreen(), 0), lit);

    for (std::int32_t i = 0; i < panel.cellCount(); ++i)
        panel.setCellLook(i, ButtonStyle::Flat, &n0, QStringLiteral("N0"));
    const QImage opened = onScreen();
    for (std::int32_t i = 0; i < panel.cellCount(); ++i)
        ASSERT_EQ(cornerOf(opened, i), face) << "cell " << i;

    for (std::int32_t i = 0; i < panel.cellCount(); i += 2)
        panel.setCellLook(i, ButtonStyle::Raised, nullptr, QString());
    const QImage mixed = onScreen();
    for (std::int32_t i = 0; i < panel.cellCount(); ++i)
        ASSERT_EQ(cornerOf(mixed, i), i % 2 == 0 ? lit : face) << "cell " << i;
}

// A press or a moved frame repaints a few cells on their own, a flood or a scroll
// the whole panel over one fill of the hidden look: both must leave the same pixels,
// at the panel's edges, under the frame and where a picture was taken away.
TEST_F(PanelTest, CellsRepaintedOnTheirOwnMatchTheWholePanelRepainted)
{
    build(4, 4);
    const QImage& flag = images::image(QStringLiteral("FLAG"));
    const QImage& n3 = images::image(QStringLiteral("N3"));
    const QImage fresh = onScreen();
    // Each step is painted before the next, so each paints only what it changed.
    const std::vector<std::function<void()>> steps{
        [&] { panel.setCellLook(0, ButtonStyle::Raised, &flag, QStringLiteral("FLAG")); },
        [&] { panel.setCellLook(15, ButtonStyle::Flat, &n3, QStringLiteral("N3")); },
        [&] { panel.setCellLook(3, ButtonStyle::Raised, &flag, QStringLiteral("FLAG")); },
        [&] { panel.showFrameAt(QPoint(8, 24)); },
        [&] { panel.setCellLook(5, ButtonStyle::Flat, &n3, QStringLiteral("N3")); },
        [&] { panel.setCellLook(0, ButtonStyle::Raised, nullptr, QString()); },
        [&] { QTest::mousePress(&panel, Qt::LeftButton, {}, testing::cellCentre(panel, 10)); },
        [&] { panel.showFrameAt(QPoint(33, 1)); },
    };
    for (const auto& step : steps) {
        step();
        onScreen();
    }
    const QImage piecewise = onScreen();
    ASSERT_NE(piecewise, fresh);
    panel.repaint();
    EXPECT_EQ(piecewise, onScreen());
}

// A fresh panel wider than the strips its hidden cells are laid down with, the last one
// used only in part: every cell is the raised button, as one button alone draws it.
TEST_F(PanelTest, EveryHiddenCellOfAFreshPanelIsTheRaisedButton)
{
    build(3, 23);
    QImage button(LayerPanel::CellSize, LayerPanel::CellSize, QImage::Format_RGB32);
    button.fill(look::buttonFace());
    {
        QPainter painter(&button);
        drawButton(painter, button.rect(), ButtonStyle::Raised, ButtonState::Rest, nullptr);
    }
    const QImage shot = grabbed();
    for (std::int32_t i = 0; i < 3 * 23; ++i)
        ASSERT_EQ(shot.copy(QRect(panel.itemPos(i), button.size())), button) << "cell " << i;
}

TEST_F(PanelTest, TheFrameIsAOnePixelYellowOutlineOverTheCell)
{
    build(3, 3);
    panel.showFrameAt(QPoint(16, 16));
    const QImage shot = grabbed();
    const QRgb yellow = look::yellow().rgb();
    const QRgb face = look::buttonFace().rgb();
    for (const QPoint p : {QPoint(16, 16), QPoint(30, 16), QPoint(16, 30), QPoint(30, 30), QPoint(23, 16)})
        EXPECT_EQ(shot.pixel(p), yellow) << p.x() << "," << p.y();
    // Clear inside: the raised face beneath shows through.
    EXPECT_EQ(shot.pixel(23, 23), face);
    EXPECT_NE(shot.pixel(31, 31), yellow);
}

struct LookCase {
    ButtonStyle style;
    const char* image;
    QPoint imageAt;  // where the image's top-left pixel lands in the cell
    int visible;     // image columns and rows that show
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.image; }

class PanelLook : public PanelTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PanelLook, CellImagesArePaintedPixelForPixel)
{
    const LookCase& c = GetParam();
    build(3, 3);
    const QString name = QString::fromLatin1(c.image);
    const QImage& picture = images::image(name);
    panel.setCellLook(4, c.style, &picture, name);
    const QImage shot = grabbed();
    const QPoint cell = panel.itemPos(4);
    const QRgb transparent = images::transparentColor(picture);
    for (int y = 0; y < c.visible; ++y) {
        for (int x = 0; x < c.visible; ++x) {
            const QRgb source = picture.pixel(x, y);
            const QRgb expected = source == transparent ? look::buttonFace().rgb() : source;
            ASSERT_EQ(shot.pixel(cell + c.imageAt + QPoint(x, y)), expected) << name.toStdString() << " " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Images, PanelLook,
                         ::testing::Values(LookCase{ButtonStyle::Flat, "N0", {1, 1}, 15},
                                           LookCase{ButtonStyle::Flat, "N17", {1, 1}, 15},
                                           LookCase{ButtonStyle::Flat, "MINE", {1, 1}, 15},
                                           LookCase{ButtonStyle::Raised, "FLAG", {2, 2}, 12}));

}  // namespace
}  // namespace brinova
