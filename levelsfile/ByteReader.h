// Reads an open file byte by byte from a given place, a block at a time, passing over a sparse file's holes unread.
#pragma once

#include "levelsfile/OpenFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace brinova {

class ByteReader {
public:
    // Bytes asked of the system at a time: few calls even for a file of 100 MB.
    static constexpr std::size_t BlockSize = 65536;

    // Reads [start, end): the bytes from `end` on are left unread, as if the file ended there.
    explicit ByteReader(OpenFile& file, off_t start = 0, off_t end = std::numeric_limits<off_t>::max())
        : m_file(file), m_blockOffset(start), m_limit(end)
    {
    }

    // The next byte (0..255), or -1 when no byte is left. Throws IoError.
    int peek();
    // Moves past the byte peek() answered.
    void skip() { ++m_begin; }
    // The bytes read ahead and not yet passed, reading the next block when none
    // are; empty at the end of the file. Lets a caller scan a long run at once.
    // In a hole of a sparse file these are zero bytes that were never read.
    std::string_view ahead();
    // How many zero bytes of a hole lie ahead, ahead() included: a caller to whom
    // they are all alike passes them at once with skip(), however many gigabytes.
    std::uint64_t holeAhead() const
    {
        return m_inHole ? static_cast<std::uint64_t>(std::min(m_holeEnd, m_limit) - position()) : 0;
    }
    // Moves past the first `count` bytes ahead: at most ahead()'s size, or in a hole at most holeAhead().
    void skip(std::size_t count);
    off_t position() const { return m_blockOffset + static_cast<off_t>(m_begin); }

private:
    // Finds where the data and holes lie from the current position onward.
    void locateData();

    OpenFile& m_file;
    // Left unfilled: only the bytes a read put there are ever looked at, and a small file
    // should touch no more of the block than it fills.
    std::array<char, BlockSize> m_block;
    off_t m_blockOffset = 0;
    off_t m_limit;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    // The data that lies ahead ends here (a hole or the end of the file follows);
    // -1 while not looked up. Where the file system cannot tell, all is data.
    off_t m_dataEnd = -1;
    bool m_inHole = false;
    off_t m_holeEnd = 0;
};

}  // namespace brinova
