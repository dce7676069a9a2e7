// The classic push-button face (raised or flat) and where its image sits on it.
#include "kit/ButtonFace.h"

#include "kit/ImageSet.h"
#include "kit/Look.h"

#include <QImage>
#include <QPainter>

namespace brinova {

namespace {

int borderWidth(ButtonStyle style) { return style == ButtonStyle::Raised ? 2 : 1; }

// One ring of a 3-D edge, `inset` pixels inside `r`: the top and left lines in
// `topLeft`, then the bottom and right lines, full length, in `bottomRight`, so the
// top-right and bottom-left corners take the bottom-right colour as on the classic
// desktop. Filled rectangles, not pen lines, so a scaled painter keeps every edge
// pixel a whole block.
void drawRing(QPainter& painter, const QRect& r, int inset, const QColor& topLeft, const QColor& bottomRight)
{
    const QRect ring = r.adjusted(inset, inset, -inset, -inset);
    if (ring.width() <= 0 || ring.height() <= 0)
        return;
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
}

void drawBorder(QPainter& painter, const QRect& rect, ButtonStyle style, ButtonState state)
{
    if (style == ButtonStyle::Raised) {
        if (state == ButtonState::Down) {
            drawRing(painter, rect, 0, look::buttonShadow(), look::buttonLight());
            drawRing(painter, rect, 1, look::buttonDarkShadow(), look::buttonFace());
        } else {
            drawRing(painter, rect, 0, look::buttonLight(), look::buttonDarkShadow());
            drawRing(painter, rect, 1, look::buttonFace(), look::buttonShadow());
        }
        return;
    }
    if (state == ButtonState::Hover)
        drawRing(painter, rect, 0, look::buttonLight(), look::buttonShadow());
    else if (state == ButtonState::Down)
        drawRing(painter, rect, 0, look::buttonShadow(), look::buttonLight());
}

}  // namespace

QPoint imageOffset(QSize button, QSize image, ButtonStyle style, ButtonState state)
{
    const int border = borderWidth(style);
    const QSize face = button - QSize(2 * border, 2 * border);
    // Integer division truncates toward zero: an image larger than the face by an
    // even amount (a 16-pixel cell image on a 14-pixel face) still starts at the
    // face's corner, and by an odd amount one pixel before it. For a smaller image
    // the odd half pixel goes right and down.
    QPoint offset(border + (face.width() - image.width() + 1) / 2,
                  border + (face.height() - image.height() + 1) / 2);
    if (state == ButtonState::Down)
        offset += QPoint(1, 1);
    return offset;
}

void drawButton(QPainter& painter, const QRect& rect, ButtonStyle style, ButtonState state, const QImage* image)
{
    painter.save();
    // Pixel art is only ever scaled by whole device pixels, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect, Qt::IntersectClip);

    if (style == ButtonStyle::Raised)
        painter.fillRect(rect, look::buttonFace());
    drawBorder(painter, rect, style, state);

    if (image != nullptr && !image->isNull()) {
        const QPoint at = rect.topLeft() + imageOffset(rect.size(), image->size(), style, state);
        painter.drawImage(at, images::paintable(*image));
    }
    painter.restore();
}

}  // namespace brinova
