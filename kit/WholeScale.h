// The whole scale the game is drawn at, decided from what the environment asks before Qt starts.
#pragma once

#include <QByteArray>

namespace brinova {

// Qt's scaling settings as the environment holds them; empty when unset.
struct ScaleSettings {
    QByteArray scaleFactor;         // QT_SCALE_FACTOR: one factor for every screen
    QByteArray screenScaleFactors;  // QT_SCREEN_SCALE_FACTORS: "2;1.5" or "DP-1=1.5;HDMI-1=2"
    QByteArray roundingPolicy;      // QT_SCALE_FACTOR_ROUNDING_POLICY

    bool operator==(const ScaleSettings&) const = default;
};

// The whole multiple nearest to `factor`, at least 1; a half goes up.
int wholeScale(double factor);

// `asked` with every factor it names made whole and Qt asked to round the factors it
// works out itself (from Xft.dpi, the screen's density, a Wayland compositor's scale)
// to whole ones as well. A factor that is no number, or none above 0, is dropped, as Qt
// would ignore it; a factor of 1 is dropped as it changes nothing.
ScaleSettings wholeScaleSettings(const ScaleSettings& asked);

// The pictures are pixel art, drawn sharp only at a whole number of device pixels to a
// pixel: a fractional scale gives one-pixel lines of uneven width. Rewrites the
// environment's scaling settings with wholeScaleSettings and sets Qt's rounding
// policy to match. Call before the QApplication is made. Returns the settings the
// environment held.
ScaleSettings useWholeScale();
// Puts the environment's own settings back once Qt has read them (after the
// QApplication is made), so that programs the game starts, such as the mail link's,
// are scaled as the desktop asks.
void restoreScaleSettings(const ScaleSettings& asked);

}  // namespace brinova
