// The game's pictures: XPM pixel maps compiled in as arrays, each decoded once, when first asked for.
#include "kit/ImageSet.h"

#include "kit/PictureTable.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace brinova::images {

namespace {

QStringList buildNames()
{
    QStringList names;
    // Numbers put in by hand: QString::arg() would cost start-up more than all the rest here.
    for (int count = 0; count <= 26; ++count)
        names << QLatin1Char('N') + QString::number(count);
    names << QStringLiteral("FLAG") << QStringLiteral("MINE") << QStringLiteral("SMILEY")
          << QStringLiteral("ARROW_LEFT") << QStringLiteral("ARROW_RIGHT") << QStringLiteral("MENU_GAME")
          << QStringLiteral("MENU_SETTINGS") << QStringLiteral("MENU_ABOUT") << QStringLiteral("MAINICON")
          << QStringLiteral("ABOUT");
    for (int digit = 0; digit <= 9; ++digit)
        names << QStringLiteral("FONT_") + QString::number(digit);
    names << QStringLiteral("FONT_EM") << QStringLiteral("FONT_I") << QStringLiteral("FONT_EN")
          << QStringLiteral("FONT_MINUS") << QStringLiteral("FONT_SPACE");
    return names;
}

// The game's own pictures use one character a pixel and colours written "#RRGGBB" or None.
// Read straight into the indexed picture that Qt's general XPM reader would make, at a
// small part of its cost: that reader took a fifth of a millisecond for the icon alone,
// at every start. Anything else answers a null image.
QImage decodePlainXpm(const char* const* xpm)
{
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4 || charsPerPixel != 1 ||
        width <= 0 || height <= 0 || colours < 1 || colours > 256)
        return {};
    QImage picture(width, height, QImage::Format_Indexed8);
    picture.setColorCount(colours);
    std::array<int, 256> places;
    places.fill(-1);
    for (int i = 0; i < colours; ++i) {
        const std::string_view line(xpm[1 + i]);
        if (line.size() < 5 || line.substr(1, 3) != " c ")
            return {};
        const std::string_view value = line.substr(4);
        QRgb colour = 0;
        if (value == "None") {
            colour = 0;
        } else {
            unsigned rgb = 0;
            if (value.size() != 7 || value[0] != '#')
                return {};
            const auto [end, error] = std::from_chars(value.data() + 1, value.data() + value.size(), rgb, 16);
            if (error != std::errc() || end != value.data() + value.size())
                return {};
            colour = 0xff000000u | rgb;
        }
        picture.setColor(i, colour);
        places[static_cast<unsigned char>(line[0])] = i;
    }
    for (int y = 0; y < height; ++y) {
        const std::string_view row(xpm[1 + colours + y]);
        if (row.size() != static_cast<std::size_t>(width))
            return {};
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int place = places[static_cast<unsigned char>(row[static_cast<std::size_t>(x)])];
            if (place < 0)
                return {};
            line[x] = static_cast<uchar>(place);
        }
    }
    return picture;
}

QImage load(const QString& name)
{
    const char* const* xpm = pictureXpm(name);
    const QImage picture = xpm != nullptr ? decodePlainXpm(xpm) : QImage();
    // A missing or unreadable picture is a broken build, not a state to paint around.
    if (picture.isNull())
        throw std::runtime_error("The picture " + name.toStdString() + " cannot be read");
    return picture;
}

}  // namespace

QStringList allNames()
{
    static const QStringList names = buildNames();
    return names;
}

// Each picture is decoded when first asked for: start-up needs only the window's own
// few, and decoding all of them would cost it several milliseconds.
const QImage& image(const QString& name)
{
    static const QHash<QString, int> places = [] {
        QHash<QString, int> p;
        const QStringList names = allNames();
        for (int i = 0; i < names.size(); ++i)
            p.insert(names[i], i);
        return p;
    }();
    // Fixed slots, so a reference handed out stays valid while others are loaded.
    static std::vector<QImage> pictures(static_cast<std::size_t>(places.size()));
    const auto found = places.constFind(name);
    if (found == places.constEnd())
        throw std::out_of_range("There is no picture called " + name.toStdString());
    QImage& picture = pictures[static_cast<std::size_t>(*found)];
    if (picture.isNull())
        picture = load(name);
    return picture;
}

QRgb transparentColor(const QImage& image)
{
    return image.isNull() ? 0 : image.pixel(0, image.height() - 1);
}

QImage paintable(const QImage& image)
{
    static QHash<qint64, QImage> cache;
    const auto found = cache.constFind(image.cacheKey());
    if (found != cache.constEnd())
        return *found;

    // Pictures made on the fly (tests, other windows) must not grow the cache for ever.
    if (cache.size() >= 256)
        cache.clear();

    const QRgb skipped = transparentColor(image);
    QImage out;
    if (image.format() == QImage::Format_Indexed8) {
        // The pictures as stored: clear the skipped colour in the table, not pixel by pixel.
        QList<QRgb> table = image.colorTable();
        for (QRgb& colour : table)
            if (colour == skipped)
                colour = 0;
        QImage cleared = image;
        cleared.setColorTable(table);
        out = cleared.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        out = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                if (line[x] == skipped)
                    line[x] = 0;
        }
        out.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    cache.insert(image.cacheKey(), out);
    return out;
}

}  // namespace brinova::images
