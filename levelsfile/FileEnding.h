// How the levels file ends before a new entry is appended: its lines, counted as the readers count them.
#pragma once

#include "levelsfile/OpenFile.h"

#include <cstdint>
#include <string>

namespace brinova {

struct FileEnding {
    enum class LastLine { Ended, EndedByLoneCr, Open };

    // Lines as the text readers divide them: each ends at a CR (with an LF right after
    // it), and text after the last CR is one more line.
    std::int64_t lines = 0;
    LastLine lastLine = LastLine::Ended;

    // Levels the readers find: every started entry counts.
    std::int64_t entries() const { return (lines + 2) / 3; }
    // The bytes that end the last line with CR LF and fill the last entry up to its
    // three lines, each missing line as the readers took it: numbers that read 0, a
    // holder nobody holds.
    std::string completion() const;
};

// The ending of the first `length` bytes of `file`.
FileEnding readFileEnding(OpenFile& file, off_t length);

}  // namespace brinova
