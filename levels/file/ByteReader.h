// Reads an open file byte by byte from its start, a block at a time.
#pragma once

#include "levels/file/OpenFile.h"

#include <array>
#include <cstddef>

namespace brinova {

class ByteReader {
public:
    explicit ByteReader(OpenFile& file) : m_file(file) {}

    // The next byte (0..255), or -1 when no byte is left. Throws IoError.
    int peek();
    // Moves past the byte peek() answered.
    void skip() { ++m_begin; }
    off_t position() const { return m_blockOffset + static_cast<off_t>(m_begin); }

private:
    OpenFile& m_file;
    std::array<char, 4096> m_block{};
    off_t m_blockOffset = 0;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

}  // namespace brinova
