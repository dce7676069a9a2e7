// The main window's pictures: the smiley, the arrows, the menu-bar words and the icon.
#include "Colours.h"
#include "kit/ImageSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace brinova::testing {
namespace {

// Bounds check that keeps neighbour lookups within the picture.
bool inside(const QImage& image, int x, int y) { return x >= 0 && y >= 0 && x < image.width() && y < image.height(); }

void expectMirroredLeftToRight(const QImage& image)
{
    // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after a mismatch.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), image.pixel(image.width() - 1 - x, y)) << x << "," << y;
}

// A yellow area with a black outline: no yellow pixel borders the background or the edge.
void expectYellowOutlinedInBlack(const QImage& image, QRgb background)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != yellow)
                continue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                // A yellow pixel on the picture's edge fails here, because one of its neighbours
                // lies outside the picture. For the icon the caller passes 0 as the background,
                // the value its masked pixels read back as.
                ASSERT_TRUE(inside(image, x + dx, y + dy)) << x << "," << y;
                ASSERT_NE(image.pixel(x + dx, y + dy), background) << x << "," << y;
            }
        }
}

TEST(WindowImages, smileyIsAnOutlinedYellowDiscWithEyesAndSmile)
{
    const QImage& smiley = images::image("SMILEY");
    expectMirroredLeftToRight(smiley);
    expectYellowOutlinedInBlack(smiley, olive);
    // All four corners lie outside the disc and must show the olive background.
    for (auto [x, y] : {std::pair{0, 0}, {16, 0}, {0, 16}, {16, 16}})
        EXPECT_EQ(smiley.pixel(x, y), olive);
    // The outline touches all four edges.
    EXPECT_EQ(smiley.pixel(8, 0), black);
    EXPECT_EQ(smiley.pixel(8, 16), black);
    EXPECT_EQ(smiley.pixel(0, 8), black);
    EXPECT_EQ(smiley.pixel(16, 8), black);
    // The eyes are 2 x 2 blocks at columns 5-6 and 10-11 in rows 5-6. They are flanked in row 5 by
    // yellow at columns 4, 7-9 and 12.
    for (int y : {5, 6})
        for (int x : {5, 6, 10, 11})
            EXPECT_EQ(smiley.pixel(x, y), black) << x << "," << y;
    for (int x : {4, 7, 8, 9, 12})
        EXPECT_EQ(smiley.pixel(x, 5), yellow) << x;
    // The smile's ends rise from (4,10) and (12,10) through (5,11) and (11,11) to a flat bottom in
    // row 12, columns 6-10.
    for (auto [x, y] : {std::pair{4, 10}, {12, 10}, {5, 11}, {11, 11}})
        EXPECT_EQ(smiley.pixel(x, y), black) << x << "," << y;
    for (int x = 6; x <= 10; ++x)
        EXPECT_EQ(smiley.pixel(x, 12), black) << x;
    // x only runs from 5 to 11 here, so every column of row 10 between the two ends must be free
    // of black.
    for (int x = 5; x <= 11; ++x)
        EXPECT_EQ(smiley.pixel(x, 10) == black, x == 4 || x == 12) << x;
    EXPECT_EQ(smiley.pixel(8, 8), yellow);
}

// The leftmost non-background column of each row.
int leftEdge(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != olive)
            return x;
    // -1 means the whole row is background.
    return -1;
}

TEST(WindowImages, leftArrowPointsLeftWithSteppedOutline)
{
    const QImage& arrow = images::image("ARROW_LEFT");
    expectYellowOutlinedInBlack(arrow, olive);
    EXPECT_EQ(arrow.pixel(0, 7), black);
    for (int x = 0; x < 17; ++x) {
        EXPECT_EQ(arrow.pixel(x, 0), olive) << x;
        EXPECT_EQ(arrow.pixel(x, 14), olive) << x;
    }
    // The picture's last column is background. The back edge of the arrow is column 15.
    for (int y = 0; y < 15; ++y)
        EXPECT_EQ(arrow.pixel(16, y), olive) << y;
    // Back edge: rows 1 to 13 reach column 15, and the top and bottom rows start in 13.
    for (int y = 1; y <= 13; ++y)
        EXPECT_EQ(arrow.pixel(15, y), black) << y;
    EXPECT_EQ(leftEdge(arrow, 1), 13);
    EXPECT_EQ(leftEdge(arrow, 13), 13);
    // Row 7 starts at column 0, because the tip at (0,7) is black, and row 1 starts at 13. The six
    // steps must therefore add up to 13, which with steps of 2 or 3 means five steps of 2 and one
    // of 3. Row y must also match row 14 - y.
    for (int y = 1; y < 7; ++y) {
        const int rise = leftEdge(arrow, y) - leftEdge(arrow, y + 1);
        EXPECT_TRUE(rise == 2 || rise == 3) << "row " << y << " rises " << rise;
        EXPECT_EQ(leftEdge(arrow, y), leftEdge(arrow, 14 - y)) << y;
    }
    EXPECT_EQ(arrow.pixel(8, 7), yellow);
}

TEST(WindowImages, rightArrowIsTheExactMirrorOfTheLeft)
{
    const QImage& left = images::image("ARROW_LEFT");
    const QImage& right = images::image("ARROW_RIGHT");
    ASSERT_EQ(left.size(), right.size());
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(right.pixel(x, y), left.pixel(16 - x, y)) << x << "," << y;
}

// The picture name to look up and the text the picture shows, with spaces.
struct WordFacts {
    const char* name;
    QString text;
};

// Splits a word picture into letters: runs of columns holding yellow.
std::vector<std::pair<int, int>> letterSpans(const QImage& word)
{
    std::vector<std::pair<int, int>> spans;
    int start = -1;
    // x runs one column past the end, and that extra column counts as having no yellow. This
    // closes a span that reaches the last column. Letters must be separated by a column without
    // yellow, or they merge into one span.
    for (int x = 0; x <= word.width(); ++x) {
        bool hasYellow = false;
        // The x check stops the extra column from being read.
        for (int y = 0; x < word.width() && y < word.height(); ++y)
            hasYellow = hasYellow || word.pixel(x, y) == yellow;
        if (hasYellow && start < 0)
            start = x;
        if (!hasYellow && start >= 0) {
            spans.emplace_back(start, x - 1);
            start = -1;
        }
    }
    return spans;
}

std::pair<int, int> yellowRows(const QImage& word, std::pair<int, int> span)
{
    // A span without yellow returns {height, -1}.
    int top = word.height(), bottom = -1;
    for (int y = 0; y < word.height(); ++y)
        for (int x = span.first; x <= span.second; ++x)
            if (word.pixel(x, y) == yellow) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

// Gives each parameter a short printable label in test output.
void PrintTo(const WordFacts& word, std::ostream* out) { *out << word.name; }

class MenuWord : public ::testing::TestWithParam<WordFacts> {};

TEST_P(MenuWord, everyYellowRunHasExactlyOneShadowPixelAndNoOtherBlack)
{
    const QImage& word = images::image(GetParam().name);
    for (int y = 0; y < word.height(); ++y)
        for (int x = 0; x < word.width(); ++x) {
            const QRgb pixel = word.pixel(x, y);
            // A run ends where the next pixel is not yellow or the row ends. Each run needs
            // exactly one black shadow pixel to its right, and any black pixel not directly after
            // yellow is stray.
            const bool endsRun = pixel == yellow && (x + 1 == word.width() || word.pixel(x + 1, y) != yellow);
            if (endsRun) {
                // A run that ends in the last column has no room for its shadow.
                ASSERT_LT(x + 1, word.width()) << "a run without shadow in row " << y;
                EXPECT_EQ(word.pixel(x + 1, y), black) << x + 1 << "," << y;
            }
            if (pixel == black) {
                EXPECT_TRUE(x > 0 && word.pixel(x - 1, y) == yellow) << "stray black at " << x << "," << y;
            }
        }
}

TEST_P(MenuWord, letteringRunsFromColumnZeroToTheLastShadowInTheLastColumn)
{
    const QImage& word = images::image(GetParam().name);
    const int last = word.width() - 1;
    bool yellowInFirst = false, blackInLast = false, yellowInLast = false;
    for (int y = 0; y < word.height(); ++y) {
        yellowInFirst = yellowInFirst || word.pixel(0, y) == yellow;
        // The last column holds the final shadow and no yellow. Column 0 holds the first letter's
        // yellow.
        blackInLast = blackInLast || word.pixel(last, y) == black;
        yellowInLast = yellowInLast || word.pixel(last, y) == yellow;
    }
    EXPECT_TRUE(yellowInFirst);
    EXPECT_TRUE(blackInLast);
    EXPECT_FALSE(yellowInLast);
}

TEST_P(MenuWord, lettersKeepToTheirRows)
{
    const QImage& word = images::image(GetParam().name);
    QString letters = GetParam().text;
    // A space has no yellow column, so it has no span and is dropped before the letters are paired
    // with spans.
    letters.remove(QLatin1Char(' '));
    const auto spans = letterSpans(word);
    ASSERT_EQ(spans.size(), size_t(letters.size()));
    for (size_t i = 0; i < spans.size(); ++i) {
        const QChar letter = letters[qsizetype(i)];
        SCOPED_TRACE(QString(letter).toStdString());
        const auto [top, bottom] = yellowRows(word, spans[i]);
        // Capitals span rows 0-9. Small letters span rows 3-9, and р extends down to row 13.
        if (letter.isUpper()) {
            EXPECT_EQ(top, 0);
            EXPECT_EQ(bottom, 9);
        } else if (letter == QChar(u'р')) {
            EXPECT_EQ(top, 3);
            EXPECT_EQ(bottom, 13);   // the descender, the only thing in row 13
        } else if (letter == QChar(u'й')) {
            EXPECT_EQ(top, 0);       // the breve in rows 0-1, clear of the letter
            EXPECT_EQ(bottom, 9);
            // The copy is the single row 2 on its own, so a result of -1 means row 2 holds no
            // yellow within this letter. That blank row separates the breve from the letter's
            // body.
            EXPECT_EQ(yellowRows(word.copy(0, 2, word.width(), 1), spans[i]).second, -1);
        } else if (letter == QChar(u'-')) {
            EXPECT_GE(top, 3);
            EXPECT_LE(bottom, 9);
        } else {
            EXPECT_EQ(top, 3);
            EXPECT_EQ(bottom, 9);
        }
    }
    // Rows 10 to 13 hold only the descenders of р: single vertical strokes hanging from row 9.
    for (int y = 10; y < word.height(); ++y)
        for (int x = 0; x < word.width(); ++x)
            if (word.pixel(x, y) == yellow) {
                // Each yellow pixel below row 9 needs yellow directly above it, so the descenders
                // hang unbroken from the letter.
                EXPECT_EQ(word.pixel(x, y - 1), yellow) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(Words, MenuWord,
                         ::testing::Values(WordFacts{"MENU_GAME", QStringLiteral("Игра")},
                                           WordFacts{"MENU_SETTINGS", QStringLiteral("Настройки")},
                                           WordFacts{"MENU_ABOUT", QStringLiteral("О прог-е")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowImages, iconIsTheSmileyDrawnLargeWithAMask)
{
    const QImage& icon = images::image("MAINICON");
    expectMirroredLeftToRight(icon);
    // The corners are masked and must read back with alpha 0.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0);
    // The disc fills the square: its outline reaches every edge.
    EXPECT_EQ(icon.pixel(15, 0), black);
    EXPECT_EQ(icon.pixel(15, 31), black);
    EXPECT_EQ(icon.pixel(0, 15), black);
    EXPECT_EQ(icon.pixel(31, 15), black);
    // The background value 0 is the masked pixel value, so yellow may not touch the mask either.
    expectYellowOutlinedInBlack(icon, 0);
    // Eyes of 4 x 4 with clipped corners in rows 9-12.
    int eyeRows[32] = {};
    // Columns 6-25 of rows 4-27 lie inside the outline.
    for (int y = 4; y < 19; ++y)
        for (int x = 6; x <= 25; ++x)
            if (icon.pixel(x, y) == black)
                ++eyeRows[y];
    // Within columns 6-25 of rows 4-18, black may appear only in rows 9 to 12, where the eyes are.
    for (int y = 4; y < 19; ++y)
        EXPECT_EQ(eyeRows[y] > 0, y >= 9 && y <= 12) << y;
    // This finds the left eye's leftmost column in row 10. Its corners in row 9, at x and x + 3,
    // must be yellow, and all four of its pixels in row 10 black. If no black is found, nothing is
    // checked.
    for (int x = 0; x < 16; ++x)
        if (icon.pixel(x, 10) == black && x >= 6) {
            EXPECT_EQ(icon.pixel(x, 9), yellow);        // clipped corner
            EXPECT_EQ(icon.pixel(x + 3, 9), yellow);
            for (int dx = 0; dx < 4; ++dx)
                EXPECT_EQ(icon.pixel(x + dx, 10), black);
            break;
        }
    // The smile curves through rows 19 to 25, lowest in the middle.
    std::vector<int> smileRows;
    // Each row from 13 to 27 with any black in columns 6-25 is recorded once, so the rows range
    // shows how far the smile extends vertically.
    for (int y = 13; y < 28; ++y)
        for (int x = 6; x <= 25; ++x)
            if (icon.pixel(x, y) == black) {
                smileRows.push_back(y);
                break;
            }
    ASSERT_FALSE(smileRows.empty());
    EXPECT_EQ(smileRows.front(), 19);
    EXPECT_EQ(smileRows.back(), 25);
    // In the middle column, the smile is black at its lowest row 25, with yellow above it in row
    // 22.
    EXPECT_EQ(icon.pixel(15, 25), black);
    EXPECT_EQ(icon.pixel(15, 22), yellow);
}

}  // namespace
}  // namespace brinova::testing
