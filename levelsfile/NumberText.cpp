// Folding and converting a number's text as the levels file's readers always have.
#include "levelsfile/NumberText.h"

#include <charconv>

namespace brinova {

void NumberText::append(std::string_view run)
{
    for (const char c : run) {
        const std::size_t signs = !m_text.empty() && (m_text[0] == '+' || m_text[0] == '-') ? 1 : 0;
        if (c == '0' && m_text.size() == signs + 1 && m_text[signs] == '0')
            continue;  // "0007" reads as "07": leading zeros never make a number too long
        if (m_text.size() < Keep)
            m_text.push_back(c);
    }
}

std::optional<std::int32_t> NumberText::value() const
{
    if (m_text.empty())
        return 0;
    const char* first = m_text.data();
    const char* last = first + m_text.size();
    if (*first == '+' && m_text.size() > 1 && first[1] != '-')
        ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

}  // namespace brinova
