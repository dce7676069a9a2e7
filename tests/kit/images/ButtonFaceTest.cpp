// The button drawing rule, checked by painting buttons offscreen and reading the pixels back.
#include "Colours.h"
#include "kit/ButtonFace.h"
#include "kit/ImageSet.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace brinova::testing {
namespace {

// Shows wherever nothing was drawn; no picture uses it.
constexpr QRgb marker = 0xFF123456;
// Room on every side of the button, so a stroke drawn outside it lands on marker pixels that the
// checks can see.
constexpr int margin = 4;

// Paints one button at (margin, margin) on a marker-filled canvas; ratio scales only the physical
// pixels, so a 16 x 16 button at ratio 2 gives a 48 x 48 image while drawing still uses logical
// coordinates.
QImage render(QSize button, ButtonStyle style, ButtonState state, const QImage* image, qreal ratio = 1.0)
{
    const QSize canvasSize = button + QSize(2 * margin, 2 * margin);
    QImage canvas(canvasSize * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(marker);
    QPainter painter(&canvas);
    drawButton(painter, QRect(QPoint(margin, margin), button), style, state, image);
    return canvas;
}

// One picture's button: its size, its style and the picture's offset inside it; held down, the
// offset grows by (1, 1).
struct Placement {
    QString name;
    QSize button;
    ButtonStyle style;
    QPoint at;   // at rest
};

QList<Placement> placements()
{
    QList<Placement> table{
        {"FLAG", {16, 16}, ButtonStyle::Raised, {2, 2}},
        {"MINE", {16, 16}, ButtonStyle::Flat, {1, 1}},
        {"SMILEY", {33, 33}, ButtonStyle::Flat, {8, 8}},
        {"ARROW_LEFT", {41, 33}, ButtonStyle::Flat, {12, 9}},
        {"ARROW_RIGHT", {41, 33}, ButtonStyle::Flat, {12, 9}},
        {"MENU_GAME", {49, 13}, ButtonStyle::Flat, {10, 0}},
        {"MENU_SETTINGS", {81, 13}, ButtonStyle::Flat, {8, 0}},
        {"MENU_ABOUT", {73, 13}, ButtonStyle::Flat, {9, 0}},
    };
    // The 27 number pictures N0 to N26 all share the flat 16 x 16 button and offset (1, 1).
    for (int count = 0; count <= 26; ++count)
        table.append({QStringLiteral("N%1").arg(count), {16, 16}, ButtonStyle::Flat, {1, 1}});
    return table;
}

// Checks that `image` shows at `at` within the button: its own colours where
// opaque, `seeThrough` where transparent (unchecked when 0), nothing outside the button.
void expectDrawnAt(const QImage& canvas, const Placement& row, const QImage& image, QPoint at, QRgb seeThrough)
{
    const QRect button(QPoint(margin, margin), row.button);
    // Picture pixels of this colour count as transparent and must show what lies behind.
    const QRgb skipped = images::transparentColor(image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint device = button.topLeft() + at + QPoint(x, y);
            // Picture pixels outside the button are not compared here; the check below proves they
            // were clipped.
            if (!button.contains(device))
                continue;
            // A seeThrough of 0 turns off the check for transparent pixels, while opaque ones are
            // always compared.
            const QRgb expected = image.pixel(x, y) == skipped ? seeThrough : image.pixel(x, y);
            if (expected != 0) {
                ASSERT_EQ(colourName(canvas.pixel(device)), colourName(expected)) << "image pixel " << x << "," << y;
            }
        }
    // Outside the button the canvas must still hold the marker, whatever the picture's size or
    // offset.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (!button.contains(x, y)) {
                ASSERT_EQ(canvas.pixel(x, y), marker) << "drawn outside the button at " << x << "," << y;
            }
}

TEST(ButtonFace, imagesSitWhereTheRuleSaysAtRestAndUnderThePointer)
{
    for (const Placement& row : placements()) {
        SCOPED_TRACE(row.name.toStdString());
        const QImage& image = images::image(row.name);
        EXPECT_EQ(imageOffset(row.button, image.size(), row.style, ButtonState::Rest), row.at);
        // A raised button fills its face with silver behind the picture; a flat one at rest draws
        // no face, so the marker shows through.
        const QRgb behind = row.style == ButtonStyle::Raised ? silver : marker;
        expectDrawnAt(render(row.button, row.style, ButtonState::Rest, &image), row, image, row.at, behind);
        // Under the pointer, only opaque picture pixels are checked.
        expectDrawnAt(render(row.button, row.style, ButtonState::Hover, &image), row, image, row.at, 0);
    }
}

TEST(ButtonFace, heldDownTheImageMovesOnePixelRightAndDownAndStaysClipped)
{
    for (const Placement& row : placements()) {
        SCOPED_TRACE(row.name.toStdString());
        const QImage& image = images::image(row.name);
        // Held down, the picture shifts one pixel right and down, e.g. SMILEY from (8, 8) to (9,
        // 9), and whatever passes the button's edge is cut off.
        const QPoint down = row.at + QPoint(1, 1);
        EXPECT_EQ(imageOffset(row.button, image.size(), row.style, ButtonState::Down), down);
        expectDrawnAt(render(row.button, row.style, ButtonState::Down, &image), row, image, down, 0);
    }
}

struct EdgeFacts {
    ButtonStyle style;
    ButtonState state;
    QList<std::pair<QPoint, QRgb>> pixels;
};

TEST(ButtonFace, bordersFollowStyleAndState)
{
    // Points are relative to the button, drawn with no picture. At rest a raised button's
    // top-right pixel (15, 0) already belongs to the black edge while (14, 0) is still white; a
    // flat button at rest draws nothing at all.
    const QList<EdgeFacts> table{
        {ButtonStyle::Raised, ButtonState::Rest,
         {{{0, 0}, white}, {{14, 0}, white}, {{15, 0}, black}, {{0, 15}, black}, {{15, 15}, black},
          {{1, 1}, silver}, {{14, 14}, grey}, {{14, 1}, grey}, {{1, 14}, grey}, {{7, 7}, silver}}},
        {ButtonStyle::Raised, ButtonState::Down,
         {{{0, 0}, grey}, {{15, 15}, white}, {{1, 1}, black}, {{14, 14}, silver}, {{7, 7}, silver}}},
        {ButtonStyle::Flat, ButtonState::Rest,
         {{{0, 0}, marker}, {{15, 15}, marker}, {{7, 7}, marker}}},
        {ButtonStyle::Flat, ButtonState::Hover,
         {{{0, 0}, white}, {{14, 0}, white}, {{15, 0}, grey}, {{0, 15}, grey}, {{15, 15}, grey}, {{1, 1}, marker}}},
        {ButtonStyle::Flat, ButtonState::Down,
         {{{0, 0}, grey}, {{15, 0}, white}, {{15, 15}, white}, {{1, 1}, marker}}},
    };
    for (const EdgeFacts& facts : table) {
        // The label joins the two enum values as integers, style times ten plus state.
        SCOPED_TRACE(int(facts.style) * 10 + int(facts.state));
        const QImage canvas = render({16, 16}, facts.style, facts.state, nullptr);
        for (auto [at, colour] : facts.pixels)
            EXPECT_EQ(colourName(canvas.pixel(at + QPoint(margin, margin))), colourName(colour)) << at.x() << "," << at.y();
    }
    // A raised button looks the same under the pointer as at rest.
    EXPECT_EQ(render({16, 16}, ButtonStyle::Raised, ButtonState::Hover, nullptr),
              render({16, 16}, ButtonStyle::Raised, ButtonState::Rest, nullptr));
    // An empty image draws exactly like no image.
    const QImage nullImage;
    EXPECT_EQ(render({16, 16}, ButtonStyle::Raised, ButtonState::Rest, &nullImage),
              render({16, 16}, ButtonStyle::Raised, ButtonState::Rest, nullptr));
}

TEST(ButtonFace, aChangedCopyOfAPictureIsDrawnAsChanged)
{
    // Buttons keep copies; the prepared form of a picture must follow its content.
    const QImage& original = images::image("N0");
    const QImage before = render({16, 16}, ButtonStyle::Flat, ButtonState::Rest, &original);
    // The copy detaches on setPixel, so the shared original stays unchanged for the other tests.
    QImage changed = original.convertToFormat(QImage::Format_RGB32);
    changed.setPixel(5, 5, red);
    const QImage after = render({16, 16}, ButtonStyle::Flat, ButtonState::Rest, &changed);
    // Margin 4, N0's offset 1 and picture pixel 5 put the spot at canvas point (10, 10).
    const QPoint spot = QPoint(margin, margin) + QPoint(1, 1) + QPoint(5, 5);
    // N0 is transparent there, so before the change the marker shows.
    EXPECT_EQ(before.pixel(spot), marker);
    EXPECT_EQ(after.pixel(spot), red);
}

// At ratio 2 each logical pixel must turn into a 2 x 2 block of one colour: logical (3, 4) covers
// physical (6, 8), (7, 8), (6, 9) and (7, 9), with no blending across block edges.
TEST(ButtonFace, highDensityScreensGetWholePixelBlocks)
{
    for (const Placement& row : placements()) {
        SCOPED_TRACE(row.name.toStdString());
        const QImage& image = images::image(row.name);
        for (ButtonState state : {ButtonState::Rest, ButtonState::Hover, ButtonState::Down}) {
            const QImage single = render(row.button, row.style, state, &image);
            const QImage doubled = render(row.button, row.style, state, &image, 2.0);
            // The doubled canvas must be exactly twice the size, or the block comparison below
            // would read past its edge.
            ASSERT_EQ(doubled.size(), single.size() * 2);
            for (int y = 0; y < single.height(); ++y)
                for (int x = 0; x < single.width(); ++x)
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            ASSERT_EQ(colourName(doubled.pixel(2 * x + dx, 2 * y + dy)), colourName(single.pixel(x, y)))
                                << "logical pixel " << x << "," << y << " state " << int(state);
        }
    }
}

}  // namespace
}  // namespace brinova::testing
