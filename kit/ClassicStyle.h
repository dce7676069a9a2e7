// The look of the standard controls: Qt's classic "Windows" style in the game's colours.
#pragma once

#include <QProxyStyle>

namespace brinova {

// Square 3-D push buttons and spin fields, menus that scroll when taller than the
// screen and draw a plain check mark only on a checked entry and nothing on an
// unchecked one and a solid triangle of 4 x 7 pixels on an entry with a submenu, and dialog buttons with text only, whatever the desktop's theme asks for.
class ClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClassicStyle();

    QPalette standardPalette() const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Makes the classic style and its colours the whole program's. Call once, right
// after the QApplication is made and before any window.
void useClassicStyle();

}  // namespace brinova
