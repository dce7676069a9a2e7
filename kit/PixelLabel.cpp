// The pixel-font label: glyph pictures looked up by character, set side by side and centred in the box.
#include "kit/PixelLabel.h"

#include "kit/ImageSet.h"
#include "kit/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace brinova {

namespace pixelfont {

namespace {

// One column of background between neighbouring glyphs.
constexpr int GlyphGap = 1;
// All glyphs share the font's height.
constexpr int GlyphHeight = 9;

// The font's characters, each with its place in the table of shapes below: a
// switch, not a hash, since the mine counter looks its glyphs up at every flag.
constexpr int GlyphCount = 15;

int slotOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    switch (u) {
    case u'М':
        return 10;
    case u'и':
        return 11;
    case u'н':
        return 12;
    case u'-':
        return 13;
    case u' ':
        return 14;
    default:
        return -1;
    }
}

const char* const glyphNames[GlyphCount] = {"FONT_0", "FONT_1", "FONT_2",  "FONT_3",     "FONT_4",
                                            "FONT_5", "FONT_6", "FONT_7",  "FONT_8",     "FONT_9",
                                            "FONT_EM", "FONT_I", "FONT_EN", "FONT_MINUS", "FONT_SPACE"};

// A glyph as the label letters it: its picture and, made from it, its pixels laid
// on the label's background row after row, so that lettering copies whole rows.
struct Shape {
    const QImage* picture = nullptr;
    // The picture's background colour, and the colour that stands in for it in `laid`.
    QRgb skipped = 0;
    QRgb background = 0;
    std::vector<QRgb> laid;

    // The rows on `colour`, laid again only when the colour changes (every label
    // of the game has the same one).
    const QRgb* on(QRgb colour)
    {
        if (laid.empty() || colour != background) {
            laid.clear();
            for (int y = 0; y < picture->height(); ++y)
                for (int x = 0; x < picture->width(); ++x) {
                    const QRgb pixel = picture->pixel(x, y);
                    laid.push_back(pixel == skipped ? colour : pixel);
                }
            background = colour;
        }
        return laid.data();
    }
};

// Each glyph is read when first asked for, so a label loads only what it shows;
// null for a character the font does not have.
std::array<Shape, GlyphCount> shapes;

Shape* shape(QChar c)
{
    const int slot = slotOf(c);
    if (slot < 0)
        return nullptr;
    Shape& s = shapes[static_cast<std::size_t>(slot)];
    if (s.picture == nullptr) {
        s.picture = &images::image(QString::fromLatin1(glyphNames[slot]));
        s.skipped = images::transparentColor(*s.picture);
    }
    return &s;
}

}  // namespace

const QImage* glyph(QChar c)
{
    const Shape* s = shape(c);
    return s != nullptr ? s->picture : nullptr;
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
        if (const Shape* s = shape(c)) {
            width += s->picture->width();
            ++glyphs;
        }
    }
    return glyphs == 0 ? 0 : width + GlyphGap * (glyphs - 1);
}

namespace {

// The face's top row of glyphs and the left edge of `text` centred in it.
int glyphTop(const QImage& face) { return (face.height() - GlyphHeight) / 2; }
int textLeft(const QImage& face, const QString& text) { return (face.width() - textWidth(text)) / 2; }

// Copies `s` onto the face with its left edge at `left`, the parts outside clipped
// away; returns the area of the face it covers.
QRect copyGlyph(QImage& face, QRgb colour, Shape& s, int left, int top)
{
    const int w = s.picture->width();
    const int h = s.picture->height();
    const int fromX = std::max(0, -left);
    const int toX = std::min(w, face.width() - left);
    const int fromY = std::max(0, -top);
    const int toY = std::min(h, face.height() - top);
    if (fromX >= toX || fromY >= toY)
        return {};
    uchar* const bits = face.bits();
    const qsizetype stride = face.bytesPerLine();
    const QRgb* rows = s.on(colour);
    for (int y = fromY; y < toY; ++y)
        std::copy(rows + y * w + fromX, rows + y * w + toX,
                  reinterpret_cast<QRgb*>(bits + (top + y) * stride) + left + fromX);
    return QRect(left + fromX, top + fromY, toX - fromX, toY - fromY);
}

}  // namespace

void letter(QImage& face, const QColor& background, const QString& text)
{
    face.fill(background);
    if (face.isNull())
        return;
    // Glyphs stand a column apart and never overlap, so a glyph's own background
    // pixels only write background again.
    const QRgb colour = background.rgb();
    int left = textLeft(face, text);
    const int top = glyphTop(face);
    for (const QChar c : text) {
        if (Shape* s = shape(c)) {
            copyGlyph(face, colour, *s, left, top);
            left += s->picture->width() + GlyphGap;
        }
    }
}

QRect reletter(QImage& face, const QColor& background, const QString& shown, const QString& text)
{
    if (face.isNull())
        return {};
    // Only a text whose glyphs are as wide as the shown ones, place by place, falls
    // where they do and can be lettered glyph by glyph; a flag mostly changes one digit.
    bool sameLayout = shown.size() == text.size();
    for (qsizetype i = 0; sameLayout && i < text.size(); ++i) {
        const Shape* was = shape(shown[i]);
        const Shape* is = shape(text[i]);
        sameLayout = was != nullptr && is != nullptr && was->picture->width() == is->picture->width();
    }
    if (!sameLayout) {
        letter(face, background, text);
        return face.rect();
    }
    const QRgb colour = background.rgb();
    QRect changed;
    int left = textLeft(face, text);
    const int top = glyphTop(face);
    for (qsizetype i = 0; i < text.size(); ++i) {
        Shape* s = shape(text[i]);
        if (text[i] != shown[i])
            changed |= copyGlyph(face, colour, *s, left, top);
        left += s->picture->width() + GlyphGap;
    }
    return changed;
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
    const QString shown = std::exchange(m_text, text);
    // Only the glyphs that changed are painted again. A face of another size is
    // dropped, so that the next paint letters the box afresh.
    if (m_face.size() == size()) {
        update(pixelfont::reletter(m_face, look::yellow(), shown, m_text));
    } else {
        m_face = QImage();
        update();
    }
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
        pixelfont::letter(m_face, look::yellow(), m_text);
    }
    QPainter painter(this);
    // Pixel art is only ever scaled by whole device pixels, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, m_face);
}

}  // namespace brinova
