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

    void SpeedButton5MouseUp();
    void SpeedButton4MouseUp();
    void SpeedButton6MouseUp();
    void N11Click();
    void N12Click();
    void N7Click();
    void N8Click();

    ImageButton* SpeedButton5;
    ImageButton* SpeedButton4;
    ImageButton* SpeedButton6;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QMenu* PopupMenu3;
    QAction* N1;
    QAction* N2;
    QMenu* N2Menu;  // the Levels submenu, filled by the level catalogue
    QAction* N13;
    QAction* N3;
    QAction* N16;
    QAction* N4;
    QAction* N5;
    QAction* N11;
    QAction* N12;
    QAction* N6;
    QAction* N7;
    QAction* N8;
    QAction* N9;
    QAction* N10;

private:
    void open(QMenu* menu, const ImageButton* button);

    QWidget* m_window;
    PopupSeam m_popup;
};

}  // namespace brinova
