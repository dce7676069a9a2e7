// The four steps by which the levels file is read as text: a line, the end of a line, a number, the end.
#pragma once

#include "levelsfile/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace brinova {

class TextReader {
public:
    // Reads from byte `start`, which begins line `line` (1-based, lines ending at CR),
    // up to `end`, where the text ends as at the end of the file.
    explicit TextReader(OpenFile& file, off_t start = 0, std::int64_t line = 1,
                        off_t end = std::numeric_limits<off_t>::max())
        : m_bytes(file, start, end), m_line(line)
    {
    }

    // No byte is left, or the next one is 26 (Ctrl-Z).
    bool atEnd() { return peek() < 0; }
    // The bytes up to, not including, the next CR; a lone LF is text. Only the first
    // `keep` bytes are kept and the rest passed over, so a line of any length costs
    // no more memory than a name.
    std::string readLine(std::size_t keep);
    // Past the next CR, and past an LF right after it.
    void finishLine();
    // Passes bytes <= 32, then converts the bytes up to the next byte <= 32, which
    // stays unread. 0 at the end of the file; IoError 106 for anything but a number.
    std::int32_t readNumber();
    // The line the reader stands in.
    std::int64_t line() const { return m_line; }
    off_t position() const { return m_bytes.position(); }

private:
    // As ByteReader::peek, with byte 26 ending the file.
    int peek();
    // Passes bytes while `inRun` holds for them, handing each block's run to `take`; stops at the end.
    template <typename InRun, typename Take>
    void passRun(InRun inRun, Take take);

    ByteReader m_bytes;
    std::int64_t m_line;
};

}  // namespace brinova
