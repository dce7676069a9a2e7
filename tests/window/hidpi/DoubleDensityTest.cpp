// Pixel art on a screen of two device pixels to a pixel: the layer panel's cached cell looks
// and hidden-cell strips, and the mine counter lettered glyph by glyph, must show the
// one-pixel pictures scaled by whole pixels, whichever way a paint came about.
#include "kit/ButtonFace.h"
#include "kit/ClassicStyle.h"
#include "kit/ImageSet.h"
#include "kit/Look.h"
#include "kit/PixelLabel.h"
#include "window/LayerPanel.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace brinova {
namespace {

constexpr int Scale = 2;

// `small` with each of its pixels made a Scale x Scale block.
QImage scaledUp(const QImage& small)
{
    QImage big(small.size() * Scale, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, small.pixel(x / Scale, y / Scale));
    return big;
}

// One cell's look as a single button draws it at one device pixel to a pixel, scaled up.
QImage cellLook(ButtonStyle style, const QImage* image)
{
    QImage face(LayerPanel::CellSize, LayerPanel::CellSize, QImage::Format_RGB32);
    face.fill(look::buttonFace());
    QPainter painter(&face);
    drawButton(painter, face.rect(), style, ButtonState::Rest, image);
    painter.end();
    return scaledUp(face);
}

class DoubleDensity : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The offscreen screen hands back only as many device pixels as the window has
        // pixels: what is checked lies in the window's top-left quarter.
        m_window.resize(800, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        ASSERT_EQ(m_window.devicePixelRatio(), Scale) << "the screen is not of double density";
    }
    // What the window shows, in device pixels, once everything asked for is painted.
    QImage onScreen()
    {
        QApplication::processEvents();
        return m_window.screen()->grabWindow(m_window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // `widget`'s `area` (its own pixels) on the screen, in device pixels.
    QImage shown(const QImage& shot, const QWidget& widget, const QRect& area) const
    {
        return shot.copy(QRect(widget.mapTo(&m_window, area.topLeft()) * Scale, area.size() * Scale));
    }

    QWidget m_window;
};

struct Look {
    ButtonStyle style;
    const char* image;  // null for a hidden cell
};

// A panel wider than a strip of hidden cells, its last strip used in part, with opened,
// flagged and hidden cells. Each look is checked after the whole panel is painted and
// again after it was painted on its own, a cell at a time, as presses paint.
TEST_F(DoubleDensity, PanelCellsAreTheirOnePixelLooksScaledByWholePixels)
{
    LayerPanel panel(&m_window);
    panel.move(4, 4);
    panel.CreateButtons(3, 23, [](PanelItem, Qt::MouseButton) {}, [](PanelItem) {});
    panel.show();
    std::vector<Look> looks(3 * 23, Look{ButtonStyle::Raised, nullptr});
    looks[0] = {ButtonStyle::Raised, "FLAG"};
    looks[5] = {ButtonStyle::Flat, "N3"};
    looks[22] = {ButtonStyle::Flat, "N0"};
    looks[30] = {ButtonStyle::Flat, "MINE"};
    looks[68] = {ButtonStyle::Raised, "FLAG"};
    auto apply = [&](std::int32_t i) {
        const Look& l = looks[static_cast<std::size_t>(i)];
        const QString name = l.image ? QString::fromLatin1(l.image) : QString();
        panel.setCellLook(i, l.style, l.image ? &images::image(name) : nullptr, name);
    };
    auto check = [&](const QImage& shot, const char* how) {
        for (std::int32_t i = 0; i < panel.cellCount(); ++i) {
            const Look& l = looks[static_cast<std::size_t>(i)];
            const QImage expected = cellLook(l.style, l.image ? &images::image(QString::fromLatin1(l.image)) : nullptr);
            ASSERT_EQ(shown(shot, panel, panel.cellRect(i)), expected) << how << ", cell " << i;
        }
    };

    for (std::int32_t i = 0; i < panel.cellCount(); ++i)
        apply(i);
    panel.repaint();
    check(onScreen(), "whole panel");

    // Each change painted before the next, so that each paint is of one cell.
    looks[0] = {ButtonStyle::Raised, nullptr};
    looks[1] = {ButtonStyle::Raised, "FLAG"};
    looks[23] = {ButtonStyle::Flat, "N0"};
    looks[68] = {ButtonStyle::Raised, nullptr};
    for (const std::int32_t i : {0, 1, 23, 68}) {
        apply(i);
        onScreen();
    }
    check(onScreen(), "cell by cell");
}

// The mine counter through a game's worth of flags, each change painted on its own:
// only the changed glyphs are lettered and painted again, and the box always shows the
// text as a fresh lettering at one device pixel to a pixel, scaled up.
TEST_F(DoubleDensity, TheCounterShowsEachTextAsAFreshLetteringScaledByWholePixels)
{
    PixelLabel counter(QStringLiteral("Label1"), QStringLiteral(" Мин 25 "), QRect(10, 10, 57, 11), &m_window);
    counter.show();
    onScreen();
    for (const char* text : {" Мин 24 ", " Мин 23 ", " Мин 20 ", " Мин 19 ", " Мин 10 ", " Мин 9 ", " Мин 0 ",
                             " Мин -1 ", " Мин -2 ", " Мин 35 ", " Мин 53 "}) {
        counter.setText(QString::fromUtf8(text));
        QImage expected(counter.size(), QImage::Format_RGB32);
        pixelfont::letter(expected, look::yellow(), QString::fromUtf8(text));
        ASSERT_EQ(shown(onScreen(), counter, counter.rect()), scaledUp(expected)) << text;
    }
}

}  // namespace
}  // namespace brinova

int main(int argc, char* argv[])
{
    // Test discovery runs the program outside ctest's environment, so the program asks
    // for its screen itself.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(brinova::Scale));
    QApplication app(argc, argv);
    brinova::useClassicStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
