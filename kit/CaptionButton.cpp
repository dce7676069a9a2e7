// The captioned push button, drawn with the game's one button rule.
#include "kit/CaptionButton.h"

#include "kit/ButtonFace.h"

#include <QPainter>

namespace brinova {

CaptionButton::CaptionButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ButtonState state = isDown() ? ButtonState::Down : ButtonState::Rest;
    drawButton(painter, rect(), ButtonStyle::Raised, state, nullptr);
    // The caption sinks with the face, like the image of an image button.
    const QRect face = state == ButtonState::Down ? rect().translated(1, 1) : rect();
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(face, Qt::AlignCenter, text());
}

}  // namespace brinova
