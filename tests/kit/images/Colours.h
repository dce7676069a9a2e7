// The named colours of the picture tests and small helpers for reading pictures back.
#pragma once

#include <QImage>
#include <QSet>
#include <QString>

namespace brinova::testing {

inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb maroon = 0xFF800000;
inline constexpr QRgb green = 0xFF008000;
inline constexpr QRgb olive = 0xFF808000;
inline constexpr QRgb navy = 0xFF000080;
inline constexpr QRgb purple = 0xFF800080;
inline constexpr QRgb teal = 0xFF008080;
inline constexpr QRgb grey = 0xFF808080;
inline constexpr QRgb silver = 0xFFC0C0C0;
inline constexpr QRgb red = 0xFFFF0000;
inline constexpr QRgb lime = 0xFF00FF00;
inline constexpr QRgb yellow = 0xFFFFFF00;
inline constexpr QRgb blue = 0xFF0000FF;
inline constexpr QRgb fuchsia = 0xFFFF00FF;
inline constexpr QRgb aqua = 0xFF00FFFF;
inline constexpr QRgb white = 0xFFFFFFFF;

inline QSet<QRgb> standardPalette()
{
    return {black, maroon, green, olive, navy, purple, teal, grey,
            silver, red, lime, yellow, blue, fuchsia, aqua, white};
}

// Every colour that occurs in `image`, fully transparent pixels left out.
inline QSet<QRgb> coloursUsed(const QImage& image)
{
    QSet<QRgb> used;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                used.insert(image.pixel(x, y));
    return used;
}

inline QString colourName(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

}  // namespace brinova::testing
