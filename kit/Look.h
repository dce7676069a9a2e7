// The colours and fonts the game takes from the system, in one place.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace brinova::look {

// The classic values the pictures were drawn for: the transparent silver of the
// cell images must meet a silver button face.
QColor buttonFace();   // C0C0C0
QColor buttonLight();  // the lit edge of a 3-D face: FFFFFF
QColor buttonShadow(); // the dark edge of a 3-D face: 808080
QColor buttonDarkShadow();  // the outer dark edge: 000000
QColor desktop();      // clBackground, 008080
QColor windowText();   // clWindowText, 000000
QColor window();       // clWindow, FFFFFF
QColor yellow();       // clYellow, FFFF00
QColor highlight();    // clHighlight, the selected menu entry: 000080
QColor highlightText();  // clHighlightText: FFFFFF
QColor infoBackground();  // clInfoBk, tooltips: FFFFE1

// The standard controls' colours, from the values above: button faces, 3-D edges,
// menus, fields and message boxes.
QPalette palette();

// Fills `widget`'s background with `colour`.
void fillBackground(QWidget* widget, const QColor& colour);

// "MS Sans Serif" of 11 pixels, or a plain sans-serif of that size.
QFont dialogFont();

}  // namespace brinova::look
