// How a square push button draws its face and image: the rule shared by cells and image buttons.
#pragma once

#include <QRect>

class QImage;
class QPainter;

namespace brinova {

enum class ButtonStyle { Raised, Flat };
enum class ButtonState { Rest, Hover, Down };

// Draws a button occupying `rect` (in the painter's coordinates): the classic 3-D
// face for a raised button (face colour filled), nothing behind a flat one (what
// lies beneath shows through), its border for the state, and `image` (may be null)
// centred on the face (the button less 2 pixels of border raised, 1 flat; the half
// pixel of an odd difference going right and down), its transparent colour skipped,
// clipped to the button, one pixel right and down while held down. Whole-pixel
// scaling on high-density screens is the painter's device's business.
void drawButton(QPainter& painter, const QRect& rect, ButtonStyle style, ButtonState state, const QImage* image);

// Where drawButton puts the image's top-left corner, relative to the button.
QPoint imageOffset(QSize button, QSize image, ButtonStyle style, ButtonState state);

}  // namespace brinova
