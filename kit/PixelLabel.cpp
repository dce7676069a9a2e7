// The pixel-font label: glyph pictures looked up by character, set side by side and centred in the box.
#include "kit/PixelLabel.h"

#include "kit/ImageSet.h"
#include "kit/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <stdexcept>

namespace brinova {

namespace pixelfont {

namespace {

// One column of background between neighbouring glyphs.
constexpr int GlyphGap = 1;
// All glyphs share the font's height.
constexpr int GlyphHeight = 9;

QString glyphName(QChar c)
{
    if (c.isDigit() && c.unicode() < 0x80)
        return QStringLiteral("FONT_") + c;
    switch (c.unicode()) {
    case u'М':
        return QStringLiteral("FONT_EM");
    case u'и':
        return QStringLiteral("FONT_I");
    case u'н':
        return QStringLiteral("FONT_EN");
    case u'-':
        return QStringLiteral("FONT_MINUS");
    case u' ':
        return QStringLiteral("FONT_SPACE");
    default:
        return QString();
    }
}

}  // namespace

const QImage* glyph(QChar c)
{
    const QString name = glyphName(c);
    return name.isEmpty() ? nullptr : &images::image(name);
}

bool canShow(const QString& text)
{
    for (const QChar c : text) {
        if (glyph(c) == nullptr)
            return false;
    }
    return true;
}

int textWidth(const QString& text)
{
    int width = 0;
    int glyphs = 0;
    for (const QChar c : text) {
        if (const QImage* g = glyph(c)) {
            width += g->width();
            ++glyphs;
        }
    }
    return glyphs == 0 ? 0 : width + GlyphGap * (glyphs - 1);
}

void drawCentred(QPainter& painter, const QRect& box, const QString& text)
{
    painter.save();
    // Pixel art is only ever scaled by whole device pixels, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(box, Qt::IntersectClip);
    int x = box.left() + (box.width() - textWidth(text)) / 2;
    const int y = box.top() + (box.height() - GlyphHeight) / 2;
    for (const QChar c : text) {
        const QImage* g = glyph(c);
        if (g == nullptr)
            continue;
        painter.drawImage(QPoint(x, y), images::paintable(*g));
        x += g->width() + GlyphGap;
    }
    painter.restore();
}

}  // namespace pixelfont

namespace {

// Static text to assistive technology, read by its text as a label's is.
class PixelLabelAccessible : public QAccessibleWidget {
public:
    explicit PixelLabelAccessible(PixelLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = static_cast<PixelLabel*>(widget())->text();
        return s;
    }
};

QAccessibleInterface* pixelLabelFactory(const QString& key, QObject* object)
{
    if (object && object->isWidgetType() && key == QLatin1String(PixelLabel::staticMetaObject.className()))
        return new PixelLabelAccessible(static_cast<PixelLabel*>(object));
    return nullptr;
}

}  // namespace

PixelLabel::PixelLabel(const QString& objectName, const QString& text, const QRect& geometry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent);
    static const bool accessible = (QAccessible::installFactory(pixelLabelFactory), true);
    (void)accessible;
    setText(text);
}

void PixelLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    if (!pixelfont::canShow(text))
        throw std::invalid_argument("The label font cannot show \"" + text.toStdString() + "\"");
    m_text = text;
    update();
    // A label named by its text announces the new name.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void PixelLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), look::yellow());
    pixelfont::drawCentred(painter, rect(), m_text);
}

}  // namespace brinova
