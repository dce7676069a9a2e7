// The pixel-font label: glyph pictures looked up by character, set side by side and centred in the box.
#include "kit/PixelLabel.h"

#include "kit/ImageSet.h"
#include "kit/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPainter>

#include <stdexcept>
#include <vector>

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

// A glyph as the label letters it: its picture and, read once from it, the
// pixels that are not its background.
struct Shape {
    const QImage* picture = nullptr;
    struct Ink {
        int x, y;
        QRgb colour;
    };
    std::vector<Ink> ink;
};

// Each character's picture is looked up by name and read once: the counter
// asks for its glyphs again at every flag.
const Shape& shape(QChar c)
{
    static QHash<char16_t, Shape> known;
    auto found = known.find(c.unicode());
    if (found == known.end()) {
        Shape s;
        const QString name = glyphName(c);
        if (!name.isEmpty()) {
            s.picture = &images::image(name);
            const QRgb skipped = images::transparentColor(*s.picture);
            for (int y = 0; y < s.picture->height(); ++y)
                for (int x = 0; x < s.picture->width(); ++x)
                    if (s.picture->pixel(x, y) != skipped)
                        s.ink.push_back({x, y, s.picture->pixel(x, y)});
        }
        found = known.insert(c.unicode(), std::move(s));
    }
    return *found;
}

}  // namespace

const QImage* glyph(QChar c) { return shape(c).picture; }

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

void letter(QImage& face, const QColor& background, const QString& text)
{
    face.fill(background);
    const int width = face.width();
    const int height = face.height();
    uchar* const bits = face.bits();
    const qsizetype stride = face.bytesPerLine();
    int left = (width - textWidth(text)) / 2;
    const int top = (height - GlyphHeight) / 2;
    for (const QChar c : text) {
        const Shape& s = shape(c);
        if (s.picture == nullptr)
            continue;
        for (const Shape::Ink& ink : s.ink) {
            const int x = left + ink.x;
            const int y = top + ink.y;
            if (x >= 0 && x < width && y >= 0 && y < height)
                reinterpret_cast<QRgb*>(bits + y * stride)[x] = ink.colour;
        }
        left += s.picture->width() + GlyphGap;
    }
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
    m_lettered = false;
    update();
    // A label named by its text announces the new name, when anyone listens.
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void PixelLabel::paintEvent(QPaintEvent*)
{
    if (m_face.size() != size()) {
        m_face = QImage(size(), QImage::Format_RGB32);
        m_lettered = false;
    }
    if (!m_lettered) {
        pixelfont::letter(m_face, look::yellow(), m_text);
        m_lettered = true;
    }
    QPainter painter(this);
    // Pixel art is only ever scaled by whole device pixels, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, m_face);
}

}  // namespace brinova
