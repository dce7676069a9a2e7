// The classic style: Qt's "Windows" style, its palette from the game's colours, dialog buttons without icons.
#include "kit/ClassicStyle.h"

#include "kit/Look.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QStyleOption>
#include <QVersionNumber>

#include <algorithm>

namespace brinova {

namespace {

// The solid triangle on a menu entry that opens a submenu, placed in `rect` where the
// classic style has always put it. Qt's own drawing of it changed with Qt 6.8 (a row
// shorter), so the game draws it itself.
QPolygon submenuArrow(const QRect& rect, bool pointsRight)
{
    const int size = std::min(rect.width(), rect.height());
    const int border = size / 5;
    const int square = 2 * (size / 2);
    const QPoint tip = pointsRight ? QPoint(square - border, square / 2) : QPoint(border, square / 2);
    QPolygon arrow({tip, QPoint(square / 2, border), QPoint(square / 2, square - border)});
    const QPoint centre = arrow.boundingRect().center();
    arrow.translate(square / 2 - centre.x() - 1 + rect.x() + (rect.width() - size) / 2,
                    square / 2 - centre.y() - 1 + rect.y() + (rect.height() - size) / 2);
    return arrow;
}

}  // namespace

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

int ClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    // Qt 6.8 opens a submenu one pixel further left for the same overlap; the classic
    // menus overlap by as much as before. Asked of the Qt the game runs with, which may
    // be newer than the one it was built with.
    if (metric == PM_SubMenuOverlap) {
        static const bool openedFurtherLeft =
            QVersionNumber::fromString(QLatin1String(qVersion())) >= QVersionNumber(6, 8);
        return openedFurtherLeft ? value + 1 : value;
    }
    return value;
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const bool arrow = element == PE_IndicatorArrowRight || element == PE_IndicatorArrowLeft;
    if (arrow && qobject_cast<const QMenu*>(widget) && (option->state & State_Enabled) && option->rect.width() > 1 &&
        option->rect.height() > 1) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(option->palette.buttonText().color());
        painter->setBrush(option->palette.buttonText());
        painter->drawPolygon(submenuArrow(option->rect, element == PE_IndicatorArrowRight));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void useClassicStyle()
{
    auto* style = new ClassicStyle;
    QApplication::setStyle(style);
    // The desktop theme's palette outranks a style's own; the game keeps its classic colours.
    QApplication::setPalette(style->standardPalette());
}

}  // namespace brinova
