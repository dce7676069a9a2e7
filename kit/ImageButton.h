// A flat push button showing one picture: the smiley, the arrows and the three menu-bar words.
#pragma once

#include "kit/ButtonFace.h"

#include <QWidget>

class QImage;

namespace brinova {

class ImageButton : public QWidget {
    Q_OBJECT
public:
    // `image` is shared, not owned; it must outlive the button.
    ImageButton(const QString& objectName, const QImage& image, const QRect& geometry, QWidget* parent);

    ButtonState state() const;
    // What a left click on the button does, for assistive technology's press.
    void click();

signals:
    // The left button went down and came up on the button.
    void clicked();
    // Any mouse button came up after going down on the button, wherever the pointer now is.
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setFlags(bool hover, bool held, bool inside);

    const QImage& m_image;
    bool m_hover = false;
    bool m_held = false;    // the left button went down here and is still down
    bool m_inside = false;  // the pointer is over the button while held
};

}  // namespace brinova
