// The picture menu bar: three image buttons, their popup menus, the menu tree and the check-mark pairs.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace brinova {

class ImageButton;

class MenuBar : public QObject {
    Q_OBJECT
public:
    // Builds the buttons on `window` and the menus; the commands are connected by the window.
    explicit MenuBar(QWidget* window);

    // How a menu is opened at a screen point; tests record the point instead.
    using PopupSeam = std::function<void(QMenu* menu, QPoint screenPoint)>;
    void setPopupSeam(PopupSeam seam);

    // The screen point where the menu of a released menu-bar button opens.
    QPoint popupPoint(const ImageButton* button) const;

    void openGameMenu();
    void openSettingsMenu();
    void openAboutMenu();
    void chooseSoundOn();
    void chooseSoundOff();
    void chooseColourOn();
    void chooseColourOff();

    ImageButton* gameMenuButton;
    ImageButton* settingsMenuButton;
    ImageButton* aboutMenuButton;
    QMenu* gameMenu;
    QMenu* settingsMenu;
    QMenu* aboutMenu;
    QAction* newGameAction;
    QAction* levelsAction;
    QMenu* levelsMenu;  // the Levels submenu, filled by the level catalogue
    QAction* levelEntryTemplate;
    QAction* levelEditorAction;
    QAction* recordsAction;
    QAction* quitAction;
    QAction* soundAction;
    QAction* soundOnAction;
    QAction* soundOffAction;
    QAction* colourAction;
    QAction* colourOnAction;
    QAction* colourOffAction;
    QAction* rulesAction;
    QAction* aboutAction;

private:
    void open(QMenu* menu, const ImageButton* button);

    QWidget* m_window;
    PopupSeam m_popup;
};

}  // namespace brinova
