// The picture menu bar: menus open below their picture on the release of any mouse button.
#include "window/MenuBar.h"

#include "kit/ImageButton.h"
#include "kit/ImageSet.h"
#include "kit/WindowSystem.h"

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
    gameMenuButton = new ImageButton(QStringLiteral("SpeedButton5"), images::image(QStringLiteral("MENU_GAME")),
                                   QRect(16, 4, 49, 13), window);
    settingsMenuButton = new ImageButton(QStringLiteral("SpeedButton4"), images::image(QStringLiteral("MENU_SETTINGS")),
                                   QRect(64, 4, 81, 13), window);
    aboutMenuButton = new ImageButton(QStringLiteral("SpeedButton6"), images::image(QStringLiteral("MENU_ABOUT")),
                                   QRect(144, 4, 73, 13), window);

    gameMenu = makePopup(window, "PopupMenu1");
    newGameAction = addEntry(gameMenu, "N1", QStringLiteral("Новая"));
    levelsMenu = addSubmenu(gameMenu, "N2", QStringLiteral("Уровни"), &levelsAction);
    levelEntryTemplate = addEntry(levelsMenu, "N13", QStringLiteral("метододатель"));
    levelEntryTemplate->setVisible(false);
    levelEditorAction = addEntry(gameMenu, "N3", QStringLiteral("Настройка"));
    recordsAction = addEntry(gameMenu, "N16", QStringLiteral("Чемпионы"));
    quitAction = addEntry(gameMenu, "N4", QStringLiteral("Выход"));

    settingsMenu = makePopup(window, "PopupMenu2");
    QMenu* sound = addSubmenu(settingsMenu, "N5", QStringLiteral("Звук"), &soundAction);
    soundOnAction = addMark(sound, "N11", QStringLiteral("Вкл"), true);
    soundOffAction = addMark(sound, "N12", QStringLiteral("Выкл"), false);
    QMenu* colour = addSubmenu(settingsMenu, "N6", QStringLiteral("Цвет"), &colourAction);
    colourOnAction = addMark(colour, "N7", QStringLiteral("Вкл"), true);
    colourOffAction = addMark(colour, "N8", QStringLiteral("Выкл"), false);

    aboutMenu = makePopup(window, "PopupMenu3");
    rulesAction = addEntry(aboutMenu, "N9", QStringLiteral("Правила"));
    aboutAction = addEntry(aboutMenu, "N10", QStringLiteral("Автор"));

    connect(gameMenuButton, &ImageButton::released, this, &MenuBar::openGameMenu);
    connect(settingsMenuButton, &ImageButton::released, this, &MenuBar::openSettingsMenu);
    connect(aboutMenuButton, &ImageButton::released, this, &MenuBar::openAboutMenu);
    connect(soundOnAction, &QAction::triggered, this, &MenuBar::chooseSoundOn);
    connect(soundOffAction, &QAction::triggered, this, &MenuBar::chooseSoundOff);
    connect(colourOnAction, &QAction::triggered, this, &MenuBar::chooseColourOn);
    connect(colourOffAction, &QAction::triggered, this, &MenuBar::chooseColourOff);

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
    const QMargins frame = windowSystem().frameAround(m_window);
    const QPoint client = windowSystem().clientAreaOnScreen(m_window);
    const QPoint picture = client + button->mapTo(m_window, QPoint(0, 0));
    return QPoint(picture.x() + frame.right(), client.y() + frame.bottom() + button->height() + 4);
}

void MenuBar::open(QMenu* menu, const ImageButton* button) { m_popup(menu, popupPoint(button)); }

void MenuBar::openGameMenu() { open(gameMenu, gameMenuButton); }
void MenuBar::openSettingsMenu() { open(settingsMenu, settingsMenuButton); }
void MenuBar::openAboutMenu() { open(aboutMenu, aboutMenuButton); }
void MenuBar::chooseSoundOn() { checkOneOf(soundOnAction, soundOffAction); }
void MenuBar::chooseSoundOff() { checkOneOf(soundOffAction, soundOnAction); }
void MenuBar::chooseColourOn() { checkOneOf(colourOnAction, colourOffAction); }
void MenuBar::chooseColourOff() { checkOneOf(colourOffAction, colourOnAction); }

}  // namespace brinova
