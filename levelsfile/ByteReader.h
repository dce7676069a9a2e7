// Reads an open file byte by byte from its start, a block at a time.
#pragma once

#include "levelsfile/OpenFile.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace brinova {

class ByteReader {
public:
    // Bytes asked of the system at a time: few calls even for a file of 100 MB.
    static constexpr std::size_t BlockSize = 65536;

    explicit ByteReader(OpenFile& file) : m_file(file) {}

    // The next byte (0..255), or -1 when no byte is left. Throws IoError.
    int peek();
    // Moves past the byte peek() answered.
    void skip() { ++m_begin; }
    // The bytes read ahead and not yet passed, reading the next block when none
    // are; empty at the end of the file. Lets a caller scan a long run at once.
    std::string_view ahead();
    // Moves past the first `count` bytes of ahead().
    void skip(std::size_t count) { m_begin += count; }
    off_t position() const { return m_blockOffset + static_cast<off_t>(m_begin); }

private:
    OpenFile& m_file;
    // Left unfilled: only the bytes a read put there are ever looked at, and a small file
    // should touch no more of the block than it fills.
    std::array<char, BlockSize> m_block;
    off_t m_blockOffset = 0;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

}  // namespace brinova
