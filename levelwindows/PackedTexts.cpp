// The packed text list: one string for all texts and the end of each.
#include "levelwindows/PackedTexts.h"

namespace brinova {

void PackedTexts::append(QStringView text)
{
    m_text.append(text);
    // Each end is a 32-bit offset into the shared string; a text starts where the one before it
    // ends.
    m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
}

void PackedTexts::replace(std::size_t index, QStringView text)
{
    const std::size_t from = start(index);
    const std::size_t length = m_ends[index] - from;
    m_text.replace(static_cast<qsizetype>(from), static_cast<qsizetype>(length), text.toString());
    // Every end from `index` on moves by the length difference: 3 characters replaced by 5 add 2
    // to each.
    const auto shift = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(length);
    for (std::size_t i = index; i < m_ends.size(); ++i)
        m_ends[i] = static_cast<std::uint32_t>(m_ends[i] + shift);
}

QString PackedTexts::at(std::size_t index) const
{
    const std::size_t from = start(index);
    // The text is the slice between the previous end and its own.
    return m_text.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(m_ends[index] - from));
}

}  // namespace brinova
