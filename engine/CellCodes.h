// Cell codes of the board and the paint kinds a cell's button can take.
#pragma once

#include <cstdint>

namespace brinova {

using CellCode = std::uint8_t;

// One byte per cell; each rule tests one range:
//   0..26    hidden, no mine; the value is the number of mines in its 3x3x3 cube
//   27       CellMine: hidden mine
//   50..76   CellOpenBase + n: opened, n mines around
//   77       CellBlown: exploded mine
//   100..127 CellFlagBase + hidden code (0..27): flagged
//   250      CellOutside: CellAt's answer off the board, never stored
inline constexpr CellCode CellMine = 27;
inline constexpr CellCode CellOpenBase = 50;
inline constexpr CellCode CellBlown = 77;
inline constexpr CellCode CellFlagBase = 100;
inline constexpr CellCode CellOutside = 250;

enum PaintKind : std::uint8_t {
    pkBlank = 0,   // raised, no image
    pkFlag = 1,    // raised, "FLAG"
    pkNumber = 2,  // flat, "N" + number
    pkMine = 3,    // flat, "MINE"
};

enum class MouseButton { Left, Right, Middle };

// The level limits the game itself relies on: three layers are always shown,
// and coordinates travel as unsigned bytes.
inline constexpr int MinDepth = 3;
inline constexpr int MaxDimension = 254;
// The most cells a level may have: 100 layers of 254 x 254. One press can flood every
// cell of a level and laying one out counts the cube of every cell; on the largest
// block the dimensions allow (254 x 254 x 254) each of those alone holds the window
// for more than a second.
inline constexpr long long MaxCells = 100LL * MaxDimension * MaxDimension;

}  // namespace brinova
