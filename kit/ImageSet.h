// The game's pictures, looked up by name; the only place that knows how they are stored.
#pragma once

#include <QImage>
#include <QString>

namespace brinova::images {

// Names: the cell images "N0" .. "N26", "FLAG", "MINE"; the main window's
// "SMILEY", "ARROW_LEFT", "ARROW_RIGHT", "MENU_GAME" ("Игра"), "MENU_SETTINGS"
// ("Настройки"), "MENU_ABOUT" ("О прог-е"); "MAINICON" (32 x 32, with alpha);
// "ABOUT" (the about window's picture); the glyphs of the labels' pixel font,
// "FONT_0" .. "FONT_9", "FONT_EM" ("М"), "FONT_I" ("и"), "FONT_EN" ("н"),
// "FONT_MINUS" and "FONT_SPACE". An unknown name throws std::out_of_range.
// Images are 16-colour indexed images as stored (QImage::Format_Indexed8 with at
// most 16 table entries), loaded once and kept: the reference lives as long as the
// program, not as long as the name, which GCC 14 would otherwise warn of at every call
// with a temporary name.
#if __has_cpp_attribute(gnu::no_dangling)
[[gnu::no_dangling]]
#endif
const QImage& image(const QString& name);

// The colour of the bottom-left pixel, which drawing skips.
QRgb transparentColor(const QImage& image);

// Every name above, for tests and previews.
QStringList allNames();

// `image` ready to be painted: 32-bit premultiplied, its transparent colour turned
// into full transparency. Built once per image (keyed by QImage::cacheKey, so the
// copies a button keeps share it) and kept, since cells are painted by the thousand.
// Returned by value (a shared copy) so that no caller holds on to a cache slot.
QImage paintable(const QImage& image);

}  // namespace brinova::images
