// Block-wise reading of the levels file, holes passed over as the zero bytes they read as.
#include "levelsfile/ByteReader.h"

#include <algorithm>

namespace brinova {

namespace {
const std::array<char, ByteReader::BlockSize> ZeroBlock{};
}  // namespace

void ByteReader::locateData()
{
    const off_t at = position();
    const auto [dataAt, dataEnd] = m_file.dataExtent(at);
    m_dataEnd = dataEnd;
    m_inHole = dataAt > at;
    m_holeEnd = dataAt;
}

std::string_view ByteReader::ahead()
{
    if (m_begin < m_end)
        return {(m_inHole ? ZeroBlock.data() : m_block.data()) + m_begin, m_end - m_begin};
    m_blockOffset += static_cast<off_t>(m_end);
    m_begin = 0;
    m_end = 0;
    if (m_blockOffset >= m_limit)
        return {};
    if (m_inHole && m_blockOffset >= m_holeEnd)
        m_inHole = false;
    if (!m_inHole && (m_dataEnd < 0 || m_blockOffset >= m_dataEnd))
        locateData();
    if (m_inHole) {
        m_end = static_cast<std::size_t>(std::min<off_t>(std::min(m_holeEnd, m_limit) - m_blockOffset, BlockSize));
        return {ZeroBlock.data(), m_end};
    }
    const auto wanted =
        static_cast<std::size_t>(std::min<off_t>(std::min(m_dataEnd, m_limit) - m_blockOffset, BlockSize));
    m_end = m_file.readAt(m_blockOffset, m_block.data(), std::max<std::size_t>(wanted, 1));
    return {m_block.data(), m_end};
}

void ByteReader::skip(std::size_t count)
{
    if (m_inHole && count > m_end - m_begin) {
        // A whole run of the hole: the block starts again where the run ends.
        m_blockOffset = position() + static_cast<off_t>(count);
        m_begin = 0;
        m_end = 0;
        return;
    }
    m_begin += count;
}

int ByteReader::peek()
{
    const std::string_view bytes = ahead();
    return bytes.empty() ? -1 : static_cast<unsigned char>(bytes.front());
}

}  // namespace brinova
