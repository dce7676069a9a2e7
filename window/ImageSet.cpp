// The game's pictures: XPM pixel maps compiled in under ":/images/", loaded by name once.
#include "window/ImageSet.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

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
    return names;
}

QHash<QString, QImage> loadAll()
{
    QHash<QString, QImage> set;
    for (const QString& name : allNames()) {
        const QString path = QStringLiteral(":/images/%1.xpm").arg(name);
        QImage picture(path, "XPM");
        // A missing or unreadable picture is a broken build, not a state to paint around.
        if (picture.isNull())
            throw std::runtime_error("The picture " + path.toStdString() + " cannot be read");
        set.insert(name, picture);
    }
    return set;
}

}  // namespace

QStringList allNames()
{
    static const QStringList names = buildNames();
    return names;
}

const QImage& image(const QString& name)
{
    static const QHash<QString, QImage> set = loadAll();
    const auto found = set.constFind(name);
    if (found == set.constEnd())
        throw std::out_of_range("There is no picture called " + name.toStdString());
    return *found;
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
