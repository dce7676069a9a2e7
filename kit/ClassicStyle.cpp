// The classic style: Qt's "Windows" style, its palette from the game's colours and font, dialog buttons without
// icons, the classic signs in message boxes.
#include "kit/ClassicStyle.h"

#include "kit/Look.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QPainter>
#include <QPolygon>
#include <QStyleOption>
#include <QToolTip>
#include <QVersionNumber>


namespace brinova {

namespace {

// The solid triangle, 4 x 7 pixels, on a menu entry that opens a submenu, where the
// classic menus have it: its tip on the entry's middle row, 10 pixels in from the
// entry's end. Qt draws its own from the entry's height (smaller on shorter entries)
// and changed it with Qt 6.8 (a row shorter), so the game draws it itself.
QPolygon submenuArrow(const QRect& entry, bool pointsRight)
{
    constexpr int Inset = 10;
    constexpr int Width = 4;
    constexpr int HalfHeight = 3;
    const int tipY = entry.top() + (entry.height() - 1) / 2;
    const int tipX = pointsRight ? entry.right() - Inset : entry.left() + Inset;
    const int baseX = pointsRight ? tipX - (Width - 1) : tipX + (Width - 1);
    return QPolygon({QPoint(tipX, tipY), QPoint(baseX, tipY - HalfHeight), QPoint(baseX, tipY + HalfHeight)});
}

// The largest whole scale a message box's sign is given ready-made for.
constexpr int LargestSignScale = 4;

bool isMessageBoxSign(QStyle::StandardPixmap picture)
{
    return picture == QStyle::SP_MessageBoxInformation || picture == QStyle::SP_MessageBoxWarning ||
           picture == QStyle::SP_MessageBoxCritical || picture == QStyle::SP_MessageBoxQuestion;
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
    // GNOME's order puts OK last; the classic boxes put it first.
    if (hint == SH_DialogButtonLayout)
        return QDialogButtonBox::WinLayout;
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

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* entry = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || entry == nullptr || entry->menuItemType != QStyleOptionMenuItem::SubMenu ||
        !(entry->state & State_Enabled)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The entry as a plain one, then the arrow, in the entry's text colour.
    QStyleOptionMenuItem plain(*entry);
    plain.menuItemType = QStyleOptionMenuItem::Normal;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    const QColor colour = (entry->state & State_Selected) ? entry->palette.highlightedText().color()
                                                          : entry->palette.buttonText().color();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(colour);
    painter->setBrush(colour);
    painter->drawPolygon(submenuArrow(entry->rect, entry->direction != Qt::RightToLeft));
    painter->restore();
}

QIcon ClassicStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (!isMessageBoxSign(standardIcon))
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The icon asks the desktop's icon theme first (GTK's gives a blurred light bulb for
    // the information sign); the classic sign is the style's own picture. It is given
    // ready-made at each whole scale, its pixels made blocks, so that a box on a screen
    // of double density shows it sharp rather than smoothed.
    const QImage sign = baseStyle()->standardPixmap(standardIcon, option, widget).toImage();
    QIcon icon;
    for (int scale = 1; scale <= LargestSignScale; ++scale)
        icon.addPixmap(QPixmap::fromImage(sign.scaled(sign.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

void useClassicStyle()
{
    auto* style = new ClassicStyle;
    QApplication::setStyle(style);
    // A platform theme sets the program's palette and font and may set others for kinds
    // of control (menus, message boxes, tooltips); setting the program's own replaces
    // them all, so every window takes the classic colours and the dialog font whatever
    // the desktop's theme and font size. Tooltips keep a palette of their own.
    QApplication::setPalette(style->standardPalette());
    QToolTip::setPalette(style->standardPalette());
    QApplication::setFont(look::dialogFont());
    // Pictures come from the freedesktop base theme alone, as with no platform theme:
    // it has none for the name field's context menu or the message boxes, where a
    // desktop's icon theme would put its own (and a theme's own icon engine is asked
    // only while the program names no theme). Menus show no pictures either way, as
    // the classic ones did.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus);
    // Nor do they slide or fade in, whatever effects the desktop asks for.
    QApplication::setEffectEnabled(Qt::UI_General, false);
}

}  // namespace brinova
