// The game's pictures: XPM pixel maps compiled in as arrays, each decoded once, when first asked for.
#include "kit/ImageSet.h"

#include "kit/PictureTable.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace brinova::images {

namespace {

QStringList buildNames()
{
    QStringList names;
    for (int count = 0; count <= 26; ++count)
        names << QStringLiteral("N%1").arg(count);
    names << QStringLiteral("FLAG") << QStringLiteral("MINE") << QStringLiteral("SMILEY")
          << QStringLiteral("ARROW_LEFT") << QStringLiteral("ARROW_RIGHT") << QStringLiteral("MENU_GAME")
          << QStringLiteral("MENU_SETTINGS") << QStringLiteral("MENU_ABOUT") << QStringLiteral("MAINICON")
          << QStringLiteral("ABOUT");
    for (int digit = 0; digit <= 9; ++digit)
        names << QStringLiteral("FONT_%1").arg(digit);
    names << QStringLiteral("FONT_EM") << QStringLiteral("FONT_I") << QStringLiteral("FONT_EN")
          << QStringLiteral("FONT_MINUS") << QStringLiteral("FONT_SPACE");
    return names;
}

QImage load(const QString& name)
{
    const char* const* xpm = pictureXpm(name);
    QImage picture = xpm != nullptr ? QImage(xpm) : QImage();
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
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == skipped)
                line[x] = 0;
    }
    out.convertTo(QImage::Format_ARGB32_Premultiplied);
    cache.insert(image.cacheKey(), out);
    return out;
}

}  // namespace brinova::images
