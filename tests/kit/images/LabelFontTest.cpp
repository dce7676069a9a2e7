// The labels' pixel font: each glyph's rows and strokes, and its digits read like the cells' digits.
#include "Colours.h"
#include "kit/ImageSet.h"

#include <gtest/gtest.h>

#include <set>

namespace brinova::testing {
namespace {

struct GlyphRows {
    const char* name;
    int firstInkRow;
    int lastInkRow;
};

// Capitals and digits stand on rows 1-7, small letters on rows 3-7, the minus
// sign in the digits' middle row; row 0 and row 8 are background in every glyph.
const GlyphRows glyphRows[] = {
    {"FONT_0", 1, 7}, {"FONT_1", 1, 7}, {"FONT_2", 1, 7}, {"FONT_3", 1, 7}, {"FONT_4", 1, 7},
    {"FONT_5", 1, 7}, {"FONT_6", 1, 7}, {"FONT_7", 1, 7}, {"FONT_8", 1, 7}, {"FONT_9", 1, 7},
    {"FONT_EM", 1, 7}, {"FONT_I", 3, 7}, {"FONT_EN", 3, 7}, {"FONT_MINUS", 4, 4},
};

TEST(LabelFont, glyphsStandOnTheirRowsAndCarryNoSpacing)
{
    for (const GlyphRows& g : glyphRows) {
        SCOPED_TRACE(g.name);
        const QImage& glyph = images::image(QString::fromLatin1(g.name));
        std::set<int> rows;
        std::set<int> columns;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (glyph.pixel(x, y) == black) {
                    rows.insert(y);
                    columns.insert(x);
                }
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(*rows.begin(), g.firstInkRow);
        EXPECT_EQ(*rows.rbegin(), g.lastInkRow);
        // Ink reaches both sides: the label, not the glyph, puts the gap between letters.
        EXPECT_EQ(*columns.begin(), 0);
        EXPECT_EQ(*columns.rbegin(), glyph.width() - 1);
    }
    const QImage& space = images::image("FONT_SPACE");
    EXPECT_EQ(coloursUsed(space), QSet<QRgb>{yellow});
}

TEST(LabelFont, upperLettersAreBoldTwoPixelStems)
{
    // "М", "и" and "н" stand on two stems two pixels wide at both sides, as a bold face draws them.
    for (const char* name : {"FONT_EM", "FONT_I", "FONT_EN"}) {
        SCOPED_TRACE(name);
        const QImage& glyph = images::image(QString::fromLatin1(name));
        const int right = glyph.width() - 1;
        for (int y = 0; y < glyph.height(); ++y) {
            const bool ink = glyph.pixel(0, y) == black;
            EXPECT_EQ(glyph.pixel(1, y) == black, ink) << y;
            EXPECT_EQ(glyph.pixel(right, y) == black, ink) << y;
            EXPECT_EQ(glyph.pixel(right - 1, y) == black, ink) << y;
        }
    }
    // The diagonal tells "и" from "н": it rises to the right, where "н" has a bar.
    const QImage& i = images::image("FONT_I");
    const QImage& en = images::image("FONT_EN");
    EXPECT_EQ(i.pixel(3, 4), black);
    EXPECT_EQ(i.pixel(2, 4), yellow);
    EXPECT_EQ(i.pixel(2, 6), black);
    EXPECT_EQ(i.pixel(3, 6), yellow);
    for (int x = 0; x < en.width(); ++x)
        EXPECT_EQ(en.pixel(x, 5), black) << x;
    for (int x = 2; x < en.width() - 2; ++x) {
        EXPECT_EQ(en.pixel(x, 4), yellow) << x;
        EXPECT_EQ(en.pixel(x, 6), yellow) << x;
    }
}

TEST(LabelFont, digitsAreTheCellImagesDigits)
{
    // The cell picture "N10" holds the 0 in columns 6-10; "N1".."N9" hold their digit from column 6 - (width - 1) / 2; rows 3-9.
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        const QImage& glyph = images::image(QStringLiteral("FONT_%1").arg(digit));
        const QImage& cell = images::image(QStringLiteral("N%1").arg(digit == 0 ? 10 : digit));
        const int left = digit == 0 ? 6 : 6 - (glyph.width() - 1) / 2;
        for (int y = 1; y <= 7; ++y)
            for (int x = 0; x < glyph.width(); ++x)
                ASSERT_EQ(glyph.pixel(x, y) == black, cell.pixel(left + x, y + 2) == blue) << x << "," << y;
    }
}

}  // namespace
}  // namespace brinova::testing
