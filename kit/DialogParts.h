// The small parts the level windows are drawn with: labels at their designed place and bevel lines.
#pragma once

#include <QFrame>

class QLabel;

namespace brinova {

// A label at its designed place and size that grows to show its whole text when
// the font in use is wider than the one the window was drawn for.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& designed);

enum class BevelEdge { Top, Left };

// A one-line bevel of `box` (parent coordinates) drawn along the box's top or
// left edge, raised or lowered; the rest of the box stays empty.
QFrame* makeBevelLine(QWidget* parent, const QString& name, const QRect& box, BevelEdge edge,
                      QFrame::Shadow shadow);

}  // namespace brinova
