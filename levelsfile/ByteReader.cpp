// Block-wise reading of the levels file.
#include "levelsfile/ByteReader.h"

namespace brinova {

std::string_view ByteReader::ahead()
{
    if (m_begin == m_end) {
        m_blockOffset += static_cast<off_t>(m_end);
        m_begin = 0;
        m_end = m_file.readAt(m_blockOffset, m_block.data(), m_block.size());
    }
    return {m_block.data() + m_begin, m_end - m_begin};
}

int ByteReader::peek()
{
    const std::string_view bytes = ahead();
    return bytes.empty() ? -1 : static_cast<unsigned char>(bytes.front());
}

}  // namespace brinova
