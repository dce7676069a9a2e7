// A label lettered from the picture set's pixel font: text without the font system, black on yellow.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace brinova {

namespace pixelfont {

// The glyph picture of `c`, or null for a character the font does not have. The
// font holds what the main window's labels show: "М", "и", "н", the digits, the
// minus sign and the space.
const QImage* glyph(QChar c);
// Whether every character of `text` has a glyph.
bool canShow(const QString& text);
// The width of `text` set in the font: its glyphs with one column between neighbours.
int textWidth(const QString& text);
// Fills `face` (32-bit) with `background` and letters `text` centred in it as a
// centred label does (a spare odd pixel stays right of and below the text),
// each glyph's background colour skipped, clipped to the picture. Characters
// without a glyph are left out.
void letter(QImage& face, const QColor& background, const QString& text);
// Turns `face`, lettered with `shown` on `background`, into `text` lettered the same
// way, copying only the glyphs that differ when both texts set their glyphs at the
// same places. Returns the area of the face that changed.
QRect reletter(QImage& face, const QColor& background, const QString& shown, const QString& text);

}  // namespace pixelfont

// A fixed box on yellow showing one line of text centred in the pixel font. It
// starts no font engine: the text is never laid out, only its glyph pictures drawn.
// Assistive technology reads it as static text, named by its text unless it was
// given an accessible name.
class PixelLabel : public QWidget {
    Q_OBJECT
public:
    PixelLabel(const QString& objectName, const QString& text, const QRect& geometry, QWidget* parent);

    QString text() const { return m_text; }
    // Throws std::invalid_argument for a character the font does not have, so a
    // text that cannot be shown fails where it is set, never while painting.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    // The box as painted: lettered afresh when its size changes, glyph by glyph as
    // the text changes, so a paint, once per flag set, is a single copy.
    QImage m_face;
};

}  // namespace brinova
