// Many short texts kept in one block, so a list of a million level names costs a few bytes a name.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace brinova {

// An append-only list of texts; one can be replaced, at a cost in proportion to the whole list.
class PackedTexts {
public:
    void append(QStringView text);
    void replace(std::size_t index, QStringView text);
    QString at(std::size_t index) const;
    std::size_t size() const { return m_ends.size(); }

private:
    std::size_t start(std::size_t index) const { return index == 0 ? 0 : m_ends[index - 1]; }

    QString m_text;
    // Where each text ends in m_text; 32 bits are enough, a QString holds fewer characters.
    std::vector<std::uint32_t> m_ends;
};

}  // namespace brinova
