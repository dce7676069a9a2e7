// The picture menu bar: menus open below their picture on the release of any mouse button.
#include "window/MenuBar.h"

#include "kit/ImageButton.h"
#include "kit/ImageSet.h"
#include "kit/WindowFrame.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace brinova {

namespace {

QAction* addEntry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu* addSubmenu(QMenu* menu, const char* name, const QString& caption, QAction** entry)
{
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    *entry = sub->menuAction();
    (*entry)->setObjectName(QString::fromLatin1(name));
    return sub;
}

QMenu* makePopup(QWidget* window, const char* name)
{
    auto* menu = new QMenu(window);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// One of a pair of plain check marks; a click always leaves exactly one checked.
QAction* addMark(QMenu* menu, const char* name, const QString& caption, bool checked)
{
    QAction* action = addEntry(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

void checkOneOf(QAction* on, QAction* off)
{
    off->setChecked(false);
    on->setChecked(true);
}

}  // namespace

MenuBar::MenuBar(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("MenuBar"));
    SpeedButton5 = new ImageButton(QStringLiteral("SpeedButton5"), images::image(QStringLiteral("MENU_GAME")),
                                   QRect(16, 4, 49, 13), window);
    SpeedButton4 = new ImageButton(QStringLiteral("SpeedButton4"), images::image(QStringLiteral("MENU_SETTINGS")),
                                   QRect(64, 4, 81, 13), window);
    SpeedButton6 = new ImageButton(QStringLiteral("SpeedButton6"), images::image(QStringLiteral("MENU_ABOUT")),
                                   QRect(144, 4, 73, 13), window);

    PopupMenu1 = makePopup(window, "PopupMenu1");
    N1 = addEntry(PopupMenu1, "N1", QStringLiteral("Новая"));
    N2Menu = addSubmenu(PopupMenu1, "N2", QStringLiteral("Уровни"), &N2);
    N13 = addEntry(N2Menu, "N13", QStringLiteral("метододатель"));
    N13->setVisible(false);
    N3 = addEntry(PopupMenu1, "N3", QStringLiteral("Настройка"));
    N16 = addEntry(PopupMenu1, "N16", QStringLiteral("Чемпионы"));
    N4 = addEntry(PopupMenu1, "N4", QStringLiteral("Выход"));

    PopupMenu2 = makePopup(window, "PopupMenu2");
    QMenu* sound = addSubmenu(PopupMenu2, "N5", QStringLiteral("Звук"), &N5);
    N11 = addMark(sound, "N11", QStringLiteral("Вкл"), true);
    N12 = addMark(sound, "N12", QStringLiteral("Выкл"), false);
    QMenu* colour = addSubmenu(PopupMenu2, "N6", QStringLiteral("Цвет"), &N6);
    N7 = addMark(colour, "N7", QStringLiteral("Вкл"), true);
    N8 = addMark(colour, "N8", QStringLiteral("Выкл"), false);

    PopupMenu3 = makePopup(window, "PopupMenu3");
    N9 = addEntry(PopupMenu3, "N9", QStringLiteral("Правила"));
    N10 = addEntry(PopupMenu3, "N10", QStringLiteral("Автор"));

    connect(SpeedButton5, &ImageButton::released, this, &MenuBar::SpeedButton5MouseUp);
    connect(SpeedButton4, &ImageButton::released, this, &MenuBar::SpeedButton4MouseUp);
    connect(SpeedButton6, &ImageButton::released, this, &MenuBar::SpeedButton6MouseUp);
    connect(N11, &QAction::triggered, this, &MenuBar::N11Click);
    connect(N12, &QAction::triggered, this, &MenuBar::N12Click);
    connect(N7, &QAction::triggered, this, &MenuBar::N7Click);
    connect(N8, &QAction::triggered, this, &MenuBar::N8Click);

    m_popup = [](QMenu* menu, QPoint point) { menu->popup(point); };
}

void MenuBar::setPopupSeam(PopupSeam seam) { m_popup = std::move(seam); }

QPoint MenuBar::popupPoint(const ImageButton* button) const
{
    // The outer rectangle less the client area adds the frame's right border to the
    // picture's left end and its bottom border to the client area's top. Taken from
    // where the picture stands on the screen, not from the window's geometry: that
    // keeps the place the program asked for, which a window manager may change and
    // a Wayland compositor never grants (there a menu is placed relative to its
    // window, from the same screen point the window reports for the picture).
    const QMargins frame = frameAround(m_window);
    const QPoint client = clientAreaOnScreen(m_window);
    const QPoint picture = client + button->mapTo(m_window, QPoint(0, 0));
    return QPoint(picture.x() + frame.right(), client.y() + frame.bottom() + button->height() + 4);
}

void MenuBar::open(QMenu* menu, const ImageButton* button) { m_popup(menu, popupPoint(button)); }

void MenuBar::SpeedButton5MouseUp() { open(PopupMenu1, SpeedButton5); }
void MenuBar::SpeedButton4MouseUp() { open(PopupMenu2, SpeedButton4); }
void MenuBar::SpeedButton6MouseUp() { open(PopupMenu3, SpeedButton6); }
void MenuBar::N11Click() { checkOneOf(N11, N12); }
void MenuBar::N12Click() { checkOneOf(N12, N11); }
void MenuBar::N7Click() { checkOneOf(N7, N8); }
void MenuBar::N8Click() { checkOneOf(N8, N7); }

}  // namespace brinova
