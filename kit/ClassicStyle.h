// The look of the standard controls: Qt's classic "Windows" style in the game's colours.
#pragma once

#include <QProxyStyle>

namespace brinova {

// Square 3-D push buttons and spin fields, menus that scroll when taller than the
// screen and draw a plain check mark only on a checked entry and nothing on an
// unchecked one and a solid triangle of 4 x 7 pixels on an entry with a submenu,
// dialog buttons with text only in the classic order, and the classic signs in
// message boxes, whatever the desktop's theme asks for.
class ClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClassicStyle();

    QPalette standardPalette() const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the classic style, its colours, the dialog font and the classic signs the
// whole program's, over whatever the desktop's platform theme set: its font and
// per-control fonts and colours, its icon theme, its button order. Call once, right
// after the QApplication is made and before any window.
void useClassicStyle();

}  // namespace brinova
