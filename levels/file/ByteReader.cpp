// Block-wise reading of the levels file.
#include "levels/file/ByteReader.h"

namespace brinova {

int ByteReader::peek()
{
    if (m_begin == m_end) {
        m_blockOffset += static_cast<off_t>(m_end);
        m_begin = 0;
        m_end = m_file.readAt(m_blockOffset, m_block.data(), m_block.size());
        if (m_end == 0)
            return -1;
    }
    return static_cast<unsigned char>(m_block[m_begin]);
}

}  // namespace brinova
