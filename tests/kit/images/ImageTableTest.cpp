// Every picture's size, colours and transparent colour, and the lookup by name.
#include "Colours.h"
#include "kit/ImageSet.h"
#include "kit/PictureTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace brinova::testing {
namespace {

struct ImageFacts {
    QString name;
    QSize size;
    QSet<QRgb> colours;   // exactly the colours used; empty: any of the standard 16
    QRgb transparent;     // the bottom-left colour; 0 for a picture with an alpha mask
};

QList<ImageFacts> imageTable()
{
    QList<ImageFacts> table;
    table.append({"N0", {16, 16}, {silver, black}, silver});
    for (int count = 1; count <= 26; ++count)
        table.append({QStringLiteral("N%1").arg(count), {16, 16}, {silver, black, blue}, silver});
    table.append({"FLAG", {12, 12}, {silver, red, maroon, grey, black, yellow}, silver});
    table.append({"MINE", {16, 16}, {silver, black, grey, white}, silver});
    table.append({"SMILEY", {17, 17}, {olive, yellow, black}, olive});
    table.append({"ARROW_LEFT", {17, 15}, {olive, yellow, black}, olive});
    table.append({"ARROW_RIGHT", {17, 15}, {olive, yellow, black}, olive});
    table.append({"MENU_GAME", {30, 14}, {olive, yellow, black}, olive});
    table.append({"MENU_SETTINGS", {66, 14}, {olive, yellow, black}, olive});
    table.append({"MENU_ABOUT", {55, 14}, {olive, yellow, black}, olive});
    table.append({"MAINICON", {32, 32}, {yellow, black}, 0});
    table.append({"ABOUT", {189, 180}, {}, olive});
    // The labels' pixel font: black on a yellow background, which drawing skips.
    for (int digit = 0; digit <= 9; ++digit)
        table.append({QStringLiteral("FONT_%1").arg(digit), {digit == 1 ? 3 : 5, 9}, {yellow, black}, yellow});
    table.append({"FONT_EM", {7, 9}, {yellow, black}, yellow});
    table.append({"FONT_I", {6, 9}, {yellow, black}, yellow});
    table.append({"FONT_EN", {6, 9}, {yellow, black}, yellow});
    table.append({"FONT_MINUS", {4, 9}, {yellow, black}, yellow});
    table.append({"FONT_SPACE", {3, 9}, {yellow}, yellow});
    return table;
}

TEST(ImageTable, everyPictureHasItsSizeColoursAndTransparentColour)
{
    const QList<ImageFacts> table = imageTable();
    ASSERT_EQ(images::allNames().size(), table.size());
    for (const ImageFacts& facts : table) {
        SCOPED_TRACE(facts.name.toStdString());
        ASSERT_TRUE(images::allNames().contains(facts.name));
        const QImage& picture = images::image(facts.name);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), facts.size);

        // Stored as 16-colour pictures: an indexed image with at most 16 entries.
        EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
        EXPECT_LE(picture.colorCount(), 16);

        const QSet<QRgb> used = coloursUsed(picture);
        EXPECT_TRUE(standardPalette().contains(used));
        EXPECT_LE(used.size(), 16);
        if (!facts.colours.isEmpty()) {
            EXPECT_EQ(used, facts.colours);
        }

        EXPECT_EQ(colourName(images::transparentColor(picture)), colourName(facts.transparent));
        EXPECT_EQ(qAlpha(images::transparentColor(picture)), facts.transparent == 0 ? 0 : 255);
    }
}

TEST(ImageTable, onlyTheIconHasAMask)
{
    for (const QString& name : images::allNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(images::image(name).hasAlphaChannel(), name == "MAINICON");
    }
}

// The set reads its pictures itself, for speed: what it makes must be exactly what
// Qt's own XPM reader makes of the same text, colour table and all.
TEST(ImageTable, everyPictureIsReadAsQtReadsItsXpm)
{
    for (const QString& name : images::allNames()) {
        SCOPED_TRACE(name.toStdString());
        const QImage qtRead(images::pictureXpm(name));
        const QImage& picture = images::image(name);
        ASSERT_EQ(picture.format(), qtRead.format());
        EXPECT_EQ(picture.colorTable(), qtRead.colorTable());
        EXPECT_EQ(picture, qtRead);
    }
}

// Ready to paint: every pixel of the transparent colour fully transparent, every other
// one as it was; for the stored pictures and for one made on the fly in 32 bits.
TEST(ImageTable, paintableClearsExactlyTheTransparentColour)
{
    QImage onTheFly(5, 4, QImage::Format_RGB32);
    onTheFly.fill(QColor(0x80, 0x80, 0x00));
    onTheFly.setPixel(2, 1, qRgb(0xFF, 0xFF, 0x00));
    onTheFly.setPixel(4, 0, qRgb(0x00, 0x00, 0x00));
    QList<QPair<QString, QImage>> pictures{{"on the fly", onTheFly}};
    for (const QString& name : images::allNames())
        pictures.append({name, images::image(name)});
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QImage ready = images::paintable(picture);
        ASSERT_EQ(ready.format(), QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(ready.size(), picture.size());
        const QRgb skipped = images::transparentColor(picture);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb stored = picture.pixel(x, y);
                const QRgb expected = stored == skipped ? 0 : qPremultiply(stored);
                ASSERT_EQ(ready.pixel(x, y), expected) << "at " << x << "," << y;
            }
        }
    }
}

TEST(ImageTable, picturesAreLoadedOnceAndKept)
{
    const QImage& first = images::image("N7");
    const QImage& again = images::image("N7");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
}

TEST(ImageTable, unknownNamesAreRefused)
{
    // The menu entries named "N1", "N11", "N16" share those names with cell pictures; the set holds only
    // pictures, so anything else is an error, not a blank.
    for (const char* name : {"N27", "N-1", "N01", "n1", "", "FLAG ", "Glyph"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(images::image(QString::fromLatin1(name)), std::out_of_range);
    }
}

}  // namespace
}  // namespace brinova::testing
