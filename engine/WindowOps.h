// The window operations through which the game changes what the player sees.
#pragma once

#include "engine/CellCodes.h"

#include <cstdint>
#include <string>

namespace brinova {

// Implemented by the main window (and by a recording fake in the tests).
// Texts are UTF-8.
class WindowOps {
public:
    virtual ~WindowOps() = default;

    // Gives one cell's button the look of `kind`, when the cell's layer is shown.
    virtual void PaintCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col, PaintKind kind,
                           std::int32_t number) = 0;
    // Shows the three current layer numbers and repaints every shown cell from its code.
    virtual void RepaintLayers() = 0;
    virtual void SetCaption(const std::string& text) = 0;
    // The mine counter, on the top edge of the frame around the layer panels.
    virtual void SetMineCounter(const std::string& text) = 0;
    // Turning the clock on while it runs must keep its phase.
    virtual void SetClock(bool on) = 0;
    // Shows the record entry window modally; returns when it is closed.
    virtual void ShowRecordEntry() = 0;
};

}  // namespace brinova
