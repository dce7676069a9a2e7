// The raised line frame: a dark outline offset by one pixel under a light one, so the line stands out.
#include "kit/FrameBevel.h"

#include "kit/Look.h"

#include <QPainter>

namespace brinova {

void drawOutline(QPainter& painter, const QRect& box, const QColor& colour)
{
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), colour);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), colour);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), colour);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), colour);
}

FrameBevel::FrameBevel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrameBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawOutline(painter, QRect(1, 1, width() - 1, height() - 1), look::buttonShadow());
    drawOutline(painter, QRect(0, 0, width() - 1, height() - 1), look::buttonLight());
}

}  // namespace brinova
