// The pixel-font label drawn: crisp, centred in its box, whole-pixel scaled, and its text checked where it is set.
#include "kit/ImageSet.h"
#include "kit/PixelLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace brinova {
namespace {

constexpr QRgb yellow = 0xFFFFFF00;
constexpr QRgb black = 0xFF000000;

QImage drawn(PixelLabel& label, qreal scale = 1)
{
    QImage image(label.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    label.render(&image);
    return image;
}

struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
};

Ink inkBox(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == black) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
    return ink;
}

struct Case {
    const char* text;
    QSize box;
    int inkLeft;   // where the first black column falls
    int inkRight;  // where the last one falls
    int inkTop;    // capitals and digits reach row 2, small letters and the minus start lower
};

// Widths: "М" 7, "и" and "н" 6, digits 5 ("1" 3, its first column blank but for row 1),
// minus 4, space 3; one column between glyphs.
const Case cases[] = {
    {" Мин 25 ", {57, 11}, 10, 46, 2},             // the counter as the window first shows it: 45 wide from column 6
    {"Мин 10", {57, 11}, 11, 45, 2},               // 7+6+6+3+3+5 and 5 gaps = 35, from column 11
    {"Мин -3", {57, 11}, 10, 45, 2},               // 36 wide from column 10: the spare column right
    {"Мин -40000", {57, 11}, 0, 56, 2},            // 60 wide: clipped on both sides
    {" 1 ", {13, 11}, 1 + 4, 1 + 6, 2},            // 11 wide from column 1
    {"2", {13, 11}, 4, 8, 2},
    {"12", {13, 11}, 2, 10, 2},
    {"-", {13, 11}, 4, 7, 5},                      // the minus alone sits on the digits' middle row
};

class Rendering : public ::testing::TestWithParam<Case> {};

TEST_P(Rendering, isBlackOnYellowCentredInTheBox)
{
    const Case& c = GetParam();
    PixelLabel label(QStringLiteral("Label"), QString::fromUtf8(c.text), QRect(QPoint(0, 0), c.box), nullptr);
    const QImage image = drawn(label);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(image.pixel(x, y) == yellow || image.pixel(x, y) == black)
                << "a grey edge or a hole at " << x << "," << y << ": " << std::hex << image.pixel(x, y);
    const Ink ink = inkBox(image);
    EXPECT_EQ(ink.left, c.inkLeft);
    EXPECT_EQ(ink.right, c.inkRight);
    EXPECT_EQ(ink.top, c.inkTop);
    EXPECT_EQ(ink.bottom, c.inkTop == 5 ? 5 : 8);  // the baseline two rows above the box's bottom
}

INSTANTIATE_TEST_SUITE_P(Texts, Rendering, ::testing::ValuesIn(cases));

TEST(PixelLabel, glyphsAppearPixelForPixel)
{
    // "Мин -3" from column 10, row 1: М, и, н, space, minus, 3, one column apart.
    PixelLabel label(QStringLiteral("Label1"), QStringLiteral("Мин -3"), QRect(0, 0, 57, 11), nullptr);
    const QImage image = drawn(label);
    int x = 10;
    for (const char* name : {"FONT_EM", "FONT_I", "FONT_EN", "FONT_SPACE", "FONT_MINUS", "FONT_3"}) {
        SCOPED_TRACE(name);
        const QImage& glyph = images::image(QString::fromLatin1(name));
        for (int gy = 0; gy < glyph.height(); ++gy)
            for (int gx = 0; gx < glyph.width(); ++gx)
                ASSERT_EQ(image.pixel(x + gx, 1 + gy), glyph.pixel(gx, gy)) << gx << "," << gy;
        if (std::string(name) != "FONT_3") {
            for (int gy = 0; gy < 11; ++gy)
                ASSERT_EQ(image.pixel(x + glyph.width(), gy), yellow) << "gap after " << name << " row " << gy;
        }
        x += glyph.width() + 1;
    }
}

TEST(PixelLabel, aHighDensityScreenScalesByWholePixels)
{
    PixelLabel label(QStringLiteral("Label1"), QStringLiteral("Мин 25"), QRect(0, 0, 57, 11), nullptr);
    const QImage once = drawn(label);
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const QImage scaled = drawn(label, scale);
        ASSERT_EQ(scaled.size(), once.size() * scale);
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                ASSERT_EQ(scaled.pixel(x, y), once.pixel(x / scale, y / scale)) << x << "," << y;
    }
}

TEST(PixelLabel, aTextOutsideTheFontIsRefusedWhereItIsSet)
{
    PixelLabel label(QStringLiteral("Label1"), QStringLiteral("Мин 5"), QRect(0, 0, 57, 11), nullptr);
    for (const char* text : {"Мин 5!", "Mин 5" /* Latin M */, "Мин\t5", "Мин 5+"}) {
        EXPECT_THROW(label.setText(QString::fromUtf8(text)), std::invalid_argument) << text;
        EXPECT_EQ(label.text(), QStringLiteral("Мин 5"));
    }
    EXPECT_THROW(PixelLabel(QStringLiteral("Label1"), QStringLiteral("Mines"), QRect(0, 0, 57, 11), nullptr),
                 std::invalid_argument);
}

struct Change {
    const char* shown;
    const char* text;
    QSize box;
    int widestChange;  // at most this many columns are lettered again
};

// Each flag changes the counter's text; most changes keep every glyph's place.
const Change changes[] = {
    {" Мин 25 ", " Мин 24 ", {57, 11}, 5},    // one digit, same width
    {" Мин 20 ", " Мин 19 ", {57, 11}, 57},   // "1" is narrower: everything moves
    {" Мин 10 ", " Мин 9 ", {57, 11}, 57},    // one glyph fewer
    {" Мин 0 ", " Мин -1 ", {57, 11}, 57},
    {" Мин 35 ", " Мин 53 ", {57, 11}, 11},   // two digits, columns between them untouched
    {"Мин -40000", "Мин -40009", {57, 11}, 5},  // the last digit half outside the box
    {"Мин -40000", "Мин -90000", {57, 11}, 5},
    {" 2 ", " 3 ", {13, 11}, 5},
    {"25", "24", {8, 5}, 5},                  // a box lower than the glyphs
};

class Relettering : public ::testing::TestWithParam<Change> {};

TEST_P(Relettering, endsAsAFreshLetteringAndReportsEveryChangedPixel)
{
    const Change& c = GetParam();
    const QColor background(0xFF, 0xFF, 0x00);
    QImage face(c.box, QImage::Format_RGB32);
    pixelfont::letter(face, background, QString::fromUtf8(c.shown));
    const QImage before = face.copy();
    const QRect changed = pixelfont::reletter(face, background, QString::fromUtf8(c.shown), QString::fromUtf8(c.text));

    QImage fresh(c.box, QImage::Format_RGB32);
    pixelfont::letter(fresh, background, QString::fromUtf8(c.text));
    ASSERT_EQ(face, fresh);
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            if (face.pixel(x, y) != before.pixel(x, y)) {
                ASSERT_TRUE(changed.contains(x, y)) << "changed outside the reported area at " << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(face.rect().contains(changed));
    EXPECT_LE(changed.width(), c.widestChange);
}

INSTANTIATE_TEST_SUITE_P(Texts, Relettering, ::testing::ValuesIn(changes));

TEST(PixelLabel, aTextSetWhileTheBoxHadAnotherSizeIsShownWhenItIsBack)
{
    PixelLabel label(QStringLiteral("Label1"), QStringLiteral(" Мин 25 "), QRect(0, 0, 57, 11), nullptr);
    drawn(label);
    label.resize(60, 11);
    label.setText(QStringLiteral(" Мин 24 "));
    label.resize(57, 11);
    // Had the face kept the "25" last painted, lettering "34" over it as if it
    // showed "24" would leave "35".
    label.setText(QStringLiteral(" Мин 34 "));
    PixelLabel fresh(QStringLiteral("Label1"), QStringLiteral(" Мин 34 "), QRect(0, 0, 57, 11), nullptr);
    EXPECT_EQ(drawn(label), drawn(fresh));
}

TEST(PixelLabel, readsAsStaticTextNamedByItsTextUnlessNamed)
{
    PixelLabel counter(QStringLiteral("Label1"), QStringLiteral("Мин 5"), QRect(0, 0, 57, 11), nullptr);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&counter);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::StaticText);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Мин 5"));
    counter.setText(QStringLiteral("Мин -1"));
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Мин -1"));
    counter.setAccessibleName(QStringLiteral("Номер слоя 4"));
    counter.setText(QStringLiteral("4"));
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Номер слоя 4"));
}

}  // namespace
}  // namespace brinova

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
