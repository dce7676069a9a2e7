// FrameBevel: the raised rectangular frame around the layer panels, drawn as lines only.
#pragma once

#include <QWidget>

class QPainter;

namespace brinova {

// A one-pixel outline covering the edge pixels of `box`, whatever the painter's pen.
void drawOutline(QPainter& painter, const QRect& box, const QColor& colour);

class FrameBevel : public QWidget {
    Q_OBJECT
public:
    explicit FrameBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brinova
