// Labels that never clip their text, and bevel lines drawn at the edge of their box.
#include "kit/DialogParts.h"

#include <QLabel>

namespace brinova {

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& designed)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(QRect(designed.topLeft(), designed.size().expandedTo(label->sizeHint())));
    return label;
}

QFrame* makeBevelLine(QWidget* parent, const QString& name, const QRect& box, BevelEdge edge,
                      QFrame::Shadow shadow)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(edge == BevelEdge::Top ? QFrame::HLine : QFrame::VLine);
    bevel->setFrameShadow(shadow);
    bevel->setLineWidth(1);
    bevel->setMidLineWidth(0);
    bevel->setGeometry(box);
    // QFrame centres a line in its frame rect; a frame rect as thick as the line
    // puts it on the box's edge while the box keeps its designed size.
    const int thickness = 2;
    bevel->setFrameRect(edge == BevelEdge::Top ? QRect(0, 0, box.width(), thickness)
                                               : QRect(0, 0, thickness, box.height()));
    return bevel;
}

}  // namespace brinova
