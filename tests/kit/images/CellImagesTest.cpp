// The cell pictures checked pixel by pixel against the opened face, the digit font and the placement rule.
#include "Colours.h"
#include "kit/ImageSet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace brinova::testing {
namespace {

// The bold digits, rows 3 to 9 of a count picture; '#' is blue.
const std::array<std::array<const char*, 7>, 10> digitFont = {{
    {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."},
    {".##", "###", ".##", ".##", ".##", ".##", ".##"},
    {".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"},
    {".###.", "##.##", "...##", "..##.", "...##", "##.##", ".###."},
    {"..##.", ".###.", ".###.", "####.", "#####", "..##.", "..##."},
    {"#####", "##...", "####.", "##.##", "...##", "##.##", ".###."},
    {".###.", "##.##", "##...", "####.", "##.##", "##.##", ".###."},
    {"#####", "...##", "..##.", "..##.", ".##..", ".##..", ".##.."},
    {".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."},
    {".###.", "##.##", "##.##", ".####", "...##", "##.##", ".###."},
}};

// The width comes from the glyph's first row, and every row of a glyph is as long as its first: 3
// for the digit 1 and 5 for every other digit.
int digitWidth(int digit) { return int(std::strlen(digitFont[digit][0])); }

// The face has two dotted lines. One is column 14, dotted on the even rows 0 to 12. The other is
// row 14, dotted on the even columns 0 to 14. Column 15 and row 15 are never dotted, and (14,14)
// belongs to the row line.
bool isFaceDot(int x, int y)
{
    return (x == 14 && y <= 12 && y % 2 == 0) || (y == 14 && x <= 14 && x % 2 == 0);
}

QRgb faceColour(int x, int y) { return isFaceDot(x, y) ? black : silver; }

// The count picture as the rules describe it: the face, then the count's digits
// one face column apart, the group centred on column 6.
QImage expectedCount(int count)
{
    // RGB32 gives every pixel full alpha, so its colourName can be compared directly with the
    // picture's pixels.
    QImage expected(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            expected.setPixel(x, y, faceColour(x, y));
    const QString text = QString::number(count);
    // The group width is the sum of the glyph widths plus one gap column between neighbouring
    // digits. For 17 that is 3 + 5 + 1 = 9.
    int width = int(text.size()) - 1;
    for (QChar c : text)
        width += digitWidth(c.digitValue());
    // The group is centred on column 6, rounding towards the left. For 17, left = 6 - (9 - 1) / 2
    // = 2. The "1" then takes columns 2-4 and the "7" takes columns 6-10. For 1, left = 6 - 1 = 5,
    // which gives columns 5-7.
    int left = 6 - (width - 1) / 2;
    for (QChar c : text) {
        const int digit = c.digitValue();
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < digitWidth(digit); ++col)
                if (digitFont[digit][row][col] == '#')
                    expected.setPixel(left + col, 3 + row, blue);
        // The next digit starts one blank column past the end of this one.
        left += digitWidth(digit) + 1;
    }
    return expected;
}

TEST(CellImages, theOpenedFaceIsSilverWithDottedRightAndBottomLines)
{
    // Every pixel must match the face exactly, and the assertion stops at the first pixel that
    // differs.
    const QImage& n0 = images::image("N0");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(colourName(n0.pixel(x, y)), colourName(faceColour(x, y))) << x << "," << y;
    EXPECT_EQ(n0.pixel(14, 14), black);   // a dot of both lines
    // Row 13 is odd, so it falls between two dots of the column line.
    EXPECT_EQ(n0.pixel(14, 13), silver);
    // Both dotted lines end at 14, which leaves column 15 and row 15 plain silver.
    EXPECT_EQ(n0.pixel(15, 14), silver);
    EXPECT_EQ(n0.pixel(14, 15), silver);
}

// Each parameter is a count, and the picture is looked up by the name "N" followed by that count.
class CountImage : public ::testing::TestWithParam<int> {};

TEST_P(CountImage, isTheFaceWithTheCountInTheDigitFont)
{
    const int count = GetParam();
    const QImage& picture = images::image(QStringLiteral("N%1").arg(count));
    const QImage expected = expectedCount(count);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(colourName(picture.pixel(x, y)), colourName(expected.pixel(x, y)))
                << "pixel " << x << "," << y;
}

// Range excludes its upper bound, so the counts tested run from 1 to 26.
INSTANTIATE_TEST_SUITE_P(OneToTwentySix, CountImage, ::testing::Range(1, 27));

// The columns the digits occupy, as stated for each group of counts.
std::set<int> columns(std::initializer_list<std::pair<int, int>> ranges)
{
    // The ranges are inclusive at both ends and are merged into one set. The row check also uses
    // this set, with the single range 3-9.
    std::set<int> cols;
    for (auto [from, to] : ranges)
        for (int x = from; x <= to; ++x)
            cols.insert(x);
    return cols;
}

// The groups are: 1 alone in 5-7; 2-9 as one wide digit in 4-8; 11 as two narrow ones; 10 and
// 12-19 as a narrow 1 in 2-4 followed by a wide digit; 21; and finally 20 and 22-26 as two wide
// digits.
std::set<int> statedColumns(int count)
{
    if (count == 1)
        return columns({{5, 7}});
    if (count <= 9)
        return columns({{4, 8}});
    if (count == 11)
        return columns({{3, 5}, {7, 9}});
    if (count <= 19)
        return columns({{2, 4}, {6, 10}});
    if (count == 21)
        return columns({{2, 6}, {8, 10}});
    return columns({{1, 5}, {7, 11}});
}

TEST(CellImages, digitsStandInTheStatedColumnsAndRows)
{
    for (int count = 1; count <= 26; ++count) {
        SCOPED_TRACE(count);
        const QImage& picture = images::image(QStringLiteral("N%1").arg(count));
        std::set<int> blueColumns;
        std::set<int> blueRows;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (picture.pixel(x, y) == blue) {
                    blueColumns.insert(x);
                    blueRows.insert(y);
                }
        EXPECT_EQ(blueColumns, statedColumns(count));
        // Every glyph has ink in its first and last font row, so each count fills rows 3 to 9
        // exactly.
        EXPECT_EQ(blueRows, columns({{3, 9}}));
    }
}

TEST(CellImages, seventeenIsBuiltLikeItsNeighbours)
{
    const QImage& n16 = images::image("N16");
    const QImage& n17 = images::image("N17");
    const QImage& n18 = images::image("N18");
    // The same digit 1 in columns 2-4 and the same face everywhere outside columns 6-10.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x < 6 || x > 10) {
                // Pixels outside columns 6-10 must match both 16 and 18. That covers the shared
                // "1" in columns 2-4 and the face all around the second digit.
                EXPECT_EQ(n17.pixel(x, y), n16.pixel(x, y)) << x << "," << y;
                EXPECT_EQ(n17.pixel(x, y), n18.pixel(x, y)) << x << "," << y;
            }
    // QImage inequality compares pixel content, so 17's second digit must differ from those of 16
    // and 18.
    EXPECT_NE(n17, n16);
    EXPECT_NE(n17, n18);
}

TEST(CellImages, everyCellPictureLeavesItsLastColumnAndRowSilver)
{
    // A flat cell never shows them, so they must hold nothing.
    QStringList names{"MINE"};
    // The names cover MINE and every count picture from N0 to N26.
    for (int count = 0; count <= 26; ++count)
        names << QStringLiteral("N%1").arg(count);
    for (const QString& name : names) {
        const QImage& picture = images::image(name);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(picture.pixel(15, i), silver) << name.toStdString();
            EXPECT_EQ(picture.pixel(i, 15), silver) << name.toStdString();
        }
    }
}

TEST(CellImages, flagIsTheRedClothOnAShortPole)
{
    const QImage& flag = images::image("FLAG");
    std::map<std::pair<int, int>, QRgb> named{
        {{3, 2}, yellow}, {{2, 3}, yellow}, {{3, 3}, yellow}, {{4, 3}, yellow},
        {{1, 7}, black}, {{1, 8}, black}, {{1, 9}, black},
        {{2, 8}, grey}, {{2, 9}, grey}, {{2, 10}, grey},
    };
    // A grey line runs down column 10 and along row 7 from column 2. The black pixel at (1,7) is
    // left as it is because this row loop starts at column 2.
    for (int y = 2; y <= 6; ++y)
        named[{10, y}] = grey;
    for (int x = 2; x <= 10; ++x)
        named[{x, 7}] = grey;
    int maroonPixels = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const QRgb pixel = flag.pixel(x, y);
            const auto found = named.find({x, y});
            // Named pixels are checked first, so the yellow pixels that sit inside the cloth
            // rectangle override the red-or-maroon rule.
            if (found != named.end()) {
                EXPECT_EQ(colourName(pixel), colourName(found->second)) << x << "," << y;
            } else if (x >= 1 && x <= 9 && y >= 1 && y <= 6) {
                // The cloth is red, shaded maroon towards its lower-right corner only.
                EXPECT_TRUE(pixel == red || pixel == maroon) << x << "," << y;
                if (pixel == maroon) {
                    ++maroonPixels;
                    // A maroon pixel must satisfy x + y >= 9, and its right and lower neighbours
                    // inside the cloth must also be maroon. This keeps the shading a closed region
                    // in the lower-right corner.
                    EXPECT_GE(x + y, 9) << x << "," << y;
                    if (x < 9) {
                        EXPECT_EQ(flag.pixel(x + 1, y), maroon) << x << "," << y;
                    }
                    if (y < 6) {
                        EXPECT_EQ(flag.pixel(x, y + 1), maroon) << x << "," << y;
                    }
                }
            } else {
                EXPECT_EQ(colourName(pixel), colourName(silver)) << x << "," << y;
            }
        }
    // At least one maroon pixel is required, so an all-red cloth fails.
    EXPECT_GT(maroonPixels, 0);
    EXPECT_EQ(flag.pixel(1, 1), red);
    EXPECT_EQ(flag.pixel(9, 6), maroon);
}

TEST(CellImages, mineIsABlackSpikedBallOnTheOpenedFace)
{
    const QImage& mine = images::image("MINE");
    std::map<std::pair<int, int>, QRgb> named;
    // The body is the 5 x 5 block over columns and rows 4-8. The white highlight set afterwards
    // replaces one of its pixels.
    for (int y = 4; y <= 8; ++y)
        for (int x = 4; x <= 8; ++x)
            named[{x, y}] = black;
    named[{5, 5}] = white;
    // Straight spikes along row 6 and column 6, grey at the tip.
    for (int i : {2, 3, 9, 10}) {
        named[{6, i}] = black;
        named[{i, 6}] = black;
    }
    for (int tip : {1, 11}) {
        named[{6, tip}] = grey;
        named[{tip, 6}] = grey;
    }
    // The four diagonal spike pixels are black. The grey pixels added after them flank the body at
    // the middle of each side.
    for (auto xy : {std::pair{3, 3}, {9, 3}, {3, 9}, {9, 9}})
        named[xy] = black;
    for (auto xy : {std::pair{5, 3}, {7, 3}, {3, 5}, {9, 5}, {3, 7}, {9, 7}, {5, 9}, {7, 9}})
        named[xy] = grey;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const auto found = named.find({x, y});
            // Any pixel that is not named must be the opened face. The mine reaches no further
            // than 11, so all face dots must survive unchanged.
            const QRgb expected = found != named.end() ? found->second : faceColour(x, y);
            EXPECT_EQ(colourName(mine.pixel(x, y)), colourName(expected)) << x << "," << y;
        }
}

}  // namespace
}  // namespace brinova::testing
