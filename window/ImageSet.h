// The game's pictures, looked up by name; the only place that knows how they are stored.
#pragma once

#include <QImage>
#include <QString>

namespace brinova::images {

// Names: the cell images "N0" .. "N26", "FLAG", "MINE"; the main window's
// "SMILEY", "ARROW_LEFT", "ARROW_RIGHT", "MENU_GAME" ("Игра"), "MENU_SETTINGS"
// ("Настройки"), "MENU_ABOUT" ("О прог-е"); "MAINICON" (32 x 32, with alpha);
// "ABOUT" (the about window's picture). An unknown name throws std::out_of_range.
// Images are 16-colour indexed images as stored, loaded once and kept.
const QImage& image(const QString& name);

// The colour of the bottom-left pixel, which drawing skips.
QRgb transparentColor(const QImage& image);

// Every name above, for tests and previews.
QStringList allNames();

}  // namespace brinova::images
