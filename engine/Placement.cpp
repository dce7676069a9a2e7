// Scattering one cell code over the board block by random draws.
#include "engine/Placement.h"

#include "engine/BlockLayout.h"

#include <algorithm>
#include <cassert>

namespace brinova {

void scatter(std::span<CellCode> block, std::int32_t depth, std::int32_t rows, std::int32_t cols, CellCode code,
             std::int64_t count, RandomSource& random)
{
    assert(block.size() == std::size_t(depth) * std::size_t(rows) * std::size_t(cols));

    // The draws never depend on the board, so the attempts can be drawn a batch ahead and
    // their cells fetched from memory together: on a block of millions of cells that
    // halves the time spent waiting for them. A batch never holds more attempts than cells
    // still to write, so no number is drawn that one attempt at a time would not draw.
    constexpr std::int64_t Batch = 16;
    std::ptrdiff_t drawn[Batch];
    for (std::int64_t written = 0; written < count;) {
        const auto attempts = static_cast<int>(std::min(Batch, count - written));
        for (int a = 0; a < attempts; ++a) {
            const std::int32_t layer = random.Below(depth) + 1;
            const std::int32_t row = random.Below(rows) + 1;
            const std::int32_t col = random.Below(cols) + 1;
            drawn[a] = blockIndex(rows, cols, layer, row, col);
            assert(drawn[a] >= 0 && std::size_t(drawn[a]) < block.size());
            __builtin_prefetch(&block[drawn[a]], 1);
        }
        for (int a = 0; a < attempts; ++a) {
            CellCode& cell = block[drawn[a]];
            if (cell != code) {
                cell = code;
                ++written;
            }
        }
    }
}

}  // namespace brinova
