// What assistive technology sees of a layer panel: the panel named by its layer, one button per cell.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QAccessibleEvent;

namespace brinova {

class LayerPanel;

// The words read out for a panel, a cell's place and what a cell shows. A cell's
// look is known by the name of the picture it shows (none while hidden).
QString panelAccessibleName(std::int32_t layer);
QString cellAccessibleName(std::int32_t layer, std::int32_t row, std::int32_t col);
QString cellAccessibleDescription(const QString& imageName);

// Registers the panel's accessible face with Qt; any number of calls install it once.
void installLayerPanelAccessibility();

namespace detail {
// True while someone listens for accessibility events. Kept by an activation
// observer so the panel's per-cell check is one load: a flood paints 40,000 cells.
inline bool accessibilityListening = false;
}  // namespace detail

inline bool accessibilityListening() { return detail::accessibilityListening; }

// The panel's reports. Callers check accessibilityListening() first; these only build and send events.
void notifyCellLookChanged(LayerPanel& panel, std::int32_t index);
void notifyShownLayerChanged(LayerPanel& panel);
void notifyGridRebuilt(LayerPanel& panel);

// Where the panel's events go instead of Qt, and a listener while set. Offscreen
// no assistive technology is ever active and Qt drops every event, so tests
// record them here. An empty hook gives the events back to Qt.
using AccessibleEventHook = std::function<void(QAccessibleEvent& event)>;
void setAccessibleEventHook(AccessibleEventHook hook);

}  // namespace brinova
