// One pass over the levels file: where each entry lies, its name and record row, and how the file ends.
#pragma once

#include "levelsfile/Cp1251.h"
#include "levelsfile/OpenFile.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brinova {

struct ScannedEntry {
    // Where the entry's name line begins, and its numbers line after the name line's
    // end (the end of the text when the name line is the last).
    off_t nameAt = 0;
    off_t numbersAt = 0;
    // The numbers line begins line `line` + 1 (1-based, as the readers count lines).
    std::int64_t line = 0;
    std::int32_t recordTime = 0;
    std::uint8_t nameLength = 0;
    std::uint8_t holderLength = 0;
    std::array<char, NameWidth> name{};
    std::array<char, NameWidth> holder{};

    std::string_view nameBytes() const { return {name.data(), nameLength}; }
    std::string_view holderBytes() const { return {holder.data(), holderLength}; }
};

struct LevelsScan {
    FileStamp stamp;
    std::vector<ScannedEntry> entries;
    // Entries [0, rowsRead) have their record rows from this pass. Past them the
    // records' reader meets a number it cannot read (badNumberLine > 0) or a numbers
    // line whose five numbers run on into the following lines, which only reading the
    // file as the records' reader does can follow.
    std::size_t rowsRead = 0;
    std::int64_t badNumberLine = 0;
    // Lines as the readers divide them: each ends at a CR, and text after the last CR is one more.
    std::int64_t lines = 0;
    // Lines as an editor counts them, ending at CR LF, a lone CR or a lone LF.
    // The first line whose end is not CR LF (0 for none), and whether that end is LF.
    std::int64_t foreignLine = 0;
    bool foreignLoneLf = false;
    // The line of the first Ctrl-Z, where the readers stop (0 for none).
    std::int64_t ctrlZLine = 0;
    // Where the last entry begins, and the lines it has.
    std::int64_t lastEntryLine = 0;
    // The text has a last line without its line end.
    bool lastLineOpen = false;
    // Where the file's tail is an append of the game's that a crash cut off, -1 for none.
    // The text ends there: the readers see the levels before it, and the next append
    // is written there. See scanLevels.
    off_t tornAt = -1;

    off_t textEnd() const { return tornAt >= 0 ? tornAt : stamp.size; }
    std::int64_t linesOfLastEntry() const { return entries.empty() ? 0 : (lines - 1) % 3 + 1; }
};

// Reads `file` once from its start into `scan`. On a failure the entries whose name
// line was read whole, and the rows read whole, stay in `scan`. Throws IoError.
//
// A torn append. An append writes its entry in one write and then syncs it. A power
// cut before the sync reached the disk can leave the file's new length on the disk
// without the new bytes: ext4 then gives back the old bytes followed by NUL bytes of
// the length appended. The game never writes a NUL byte, and appends only after a
// whole entry or a last holder line without its line end; so a file that ends in a
// short run of NULs (no more than the longest append) standing right at such a place,
// or after a lone CR there (the first half of the line end the append put first),
// ends in an append of the game's own that was cut off. The text then ends where that
// append began (tornAt). Any other text before the NULs, an unfinished entry among
// it, may be the player's, and the file is read as it is.
void scanLevels(OpenFile& file, LevelsScan& scan);

}  // namespace brinova
