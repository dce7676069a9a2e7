// Scattering one cell code over the board block by random draws: the draw behind mine placement.
#pragma once

#include "engine/CellCodes.h"
#include "engine/RandomSource.h"

#include <cstdint>
#include <span>

namespace brinova {

// Writes `code` into `count` distinct cells of `block`, a block of depth x rows x cols
// cells of which at least `count` do not hold `code` yet. Every attempt draws the layer,
// then the row, then the column; an attempt that lands on a cell already holding `code`
// is dropped and the next one draws three new numbers. Every choice of `count` cells is
// thus equally likely, whichever code is scattered over whichever other.
void scatter(std::span<CellCode> block, std::int32_t depth, std::int32_t rows, std::int32_t cols, CellCode code,
             std::int64_t count, RandomSource& random);

}  // namespace brinova
