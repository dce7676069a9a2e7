// The classic style: Qt's "Windows" style, its palette from the game's colours, dialog buttons without icons.
#include "kit/ClassicStyle.h"

#include "kit/Look.h"

#include <QApplication>

namespace brinova {

ClassicStyle::ClassicStyle() : QProxyStyle(QStringLiteral("Windows")) {}

QPalette ClassicStyle::standardPalette() const { return look::palette(); }

int ClassicStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    // Desktop themes on Linux put a picture on OK and Cancel; the classic boxes never did.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    // A levels file may hold more levels than fit on the screen: the menus then scroll,
    // as the desktop's own menus do, rather than run off it.
    if (hint == SH_Menu_Scrollable)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void useClassicStyle()
{
    auto* style = new ClassicStyle;
    QApplication::setStyle(style);
    // The desktop theme's palette outranks a style's own; the game keeps its classic colours.
    QApplication::setPalette(style->standardPalette());
}

}  // namespace brinova
