// The system colours and fonts of the classic desktop the game was drawn for.
#include "kit/Look.h"

#include <QFontDatabase>

namespace brinova::look {

QColor buttonFace() { return QColor(0xC0, 0xC0, 0xC0); }
QColor buttonLight() { return QColor(0xFF, 0xFF, 0xFF); }
QColor buttonShadow() { return QColor(0x80, 0x80, 0x80); }
QColor buttonDarkShadow() { return QColor(0x00, 0x00, 0x00); }
QColor desktop() { return QColor(0x00, 0x80, 0x80); }
QColor windowText() { return QColor(0x00, 0x00, 0x00); }
QColor window() { return QColor(0xFF, 0xFF, 0xFF); }
QColor yellow() { return QColor(0xFF, 0xFF, 0x00); }

namespace {

// Liberation Sans has the narrow metrics of the classic desktop faces, so texts
// laid out for them (the rules fill their box line for line) still fit.
QFont sansFont(const QString& preferred, int pixelSize)
{
    QString family = QStringLiteral("DejaVu Sans");
    for (const QString& candidate : {preferred, QStringLiteral("Liberation Sans")}) {
        if (QFontDatabase::hasFamily(candidate)) {
            family = candidate;
            break;
        }
    }
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

QFont dialogFont() { return sansFont(QStringLiteral("MS Sans Serif"), 11); }

}  // namespace brinova::look
