// The system colours and fonts of the classic desktop the game was drawn for.
#include "kit/Look.h"

#include <QWidget>

namespace brinova::look {

QColor buttonFace() { return QColor(0xC0, 0xC0, 0xC0); }
QColor buttonLight() { return QColor(0xFF, 0xFF, 0xFF); }
QColor buttonShadow() { return QColor(0x80, 0x80, 0x80); }
QColor buttonDarkShadow() { return QColor(0x00, 0x00, 0x00); }
QColor desktop() { return QColor(0x00, 0x80, 0x80); }
QColor windowText() { return QColor(0x00, 0x00, 0x00); }
QColor window() { return QColor(0xFF, 0xFF, 0xFF); }
QColor yellow() { return QColor(0xFF, 0xFF, 0x00); }
QColor highlight() { return QColor(0x00, 0x00, 0x80); }
QColor highlightText() { return QColor(0xFF, 0xFF, 0xFF); }
QColor infoBackground() { return QColor(0xFF, 0xFF, 0xE1); }

void fillBackground(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

QPalette palette()
{
    // The classic 3-D edge takes four colours: the lit outer line (Light), the lit
    // inner line (Midlight, the face itself), the inner shadow (Dark) and the
    // outer shadow (Shadow).
    QPalette pal;
    pal.setColor(QPalette::Window, buttonFace());
    pal.setColor(QPalette::WindowText, windowText());
    pal.setColor(QPalette::Button, buttonFace());
    pal.setColor(QPalette::ButtonText, windowText());
    pal.setColor(QPalette::Light, buttonLight());
    pal.setColor(QPalette::Midlight, buttonFace());
    pal.setColor(QPalette::Mid, buttonShadow());
    pal.setColor(QPalette::Dark, buttonShadow());
    pal.setColor(QPalette::Shadow, buttonDarkShadow());
    pal.setColor(QPalette::Base, window());
    pal.setColor(QPalette::AlternateBase, window());
    pal.setColor(QPalette::Text, windowText());
    pal.setColor(QPalette::BrightText, window());
    pal.setColor(QPalette::Highlight, highlight());
    pal.setColor(QPalette::HighlightedText, highlightText());
    pal.setColor(QPalette::ToolTipBase, infoBackground());
    pal.setColor(QPalette::ToolTipText, windowText());
    pal.setColor(QPalette::PlaceholderText, buttonShadow());
    // Disabled text is grey, etched with the lit edge colour.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, buttonShadow());
    pal.setColor(QPalette::Disabled, QPalette::Base, buttonFace());
    return pal;
}

namespace {

// Liberation Sans has the narrow metrics of the classic desktop faces, so texts
// laid out for them (the rules fill their box line for line) still fit. The faces
// are named in the order they are wanted and Qt takes the first it has when the
// text is drawn: choosing here would ask the font database, which the program
// start-up (with this font the whole program's) must not wake.
QFont sansFont(const QString& preferred, int pixelSize)
{
    QFont font;
    font.setFamilies({preferred, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

QFont dialogFont() { return sansFont(QStringLiteral("MS Sans Serif"), 11); }

}  // namespace brinova::look
