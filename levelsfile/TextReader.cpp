// Text reading of the levels file, byte for byte as the file's readers have always done it.
#include "levelsfile/TextReader.h"

#include "levelsfile/FileBytes.h"
#include "levelsfile/IoErrors.h"
#include "levelsfile/NumberText.h"

#include <algorithm>

namespace brinova {

namespace {
using filebytes::CR;
using filebytes::CtrlZ;
using filebytes::LF;

// CR and Ctrl-Z both end a line's text, so readLine also stops where the file's text ends.
bool endsText(char c) { return c == CR || c == CtrlZ; }
// Ctrl-Z is kept out of the blanks, so the skip in readNumber halts at it and leaves it to be seen
// as the end.
bool isBlank(char c) { return c != CtrlZ && !NumberText::isTextByte(c); }
}  // namespace

int TextReader::peek()
{
    // Byte 26 reads as -1, so atEnd and finishLine treat it exactly like the last byte.
    const int byte = m_bytes.peek();
    return byte == CtrlZ ? -1 : byte;
}

template <typename InRun, typename Take>
void TextReader::passRun(InRun inRun, Take take)
{
    for (std::string_view block = m_bytes.ahead(); !block.empty(); block = m_bytes.ahead()) {
        // A hole's zero bytes are all alike: passed at once, or not at all.
        if (const std::uint64_t hole = m_bytes.holeAhead(); hole > 0) {
            // Every byte of a hole is zero, so testing one '\0' decides the whole hole, which is
            // then skipped by its length.
            if (!inRun('\0'))
                return;
            take(block);
            m_bytes.skip(static_cast<std::size_t>(hole));
            continue;
        }
        // A run stopping inside the block ends the pass; one reaching the block's end goes on into
        // the next block.
        const auto stop = std::find_if_not(block.begin(), block.end(), inRun);
        const auto length = static_cast<std::size_t>(stop - block.begin());
        take(block.substr(0, length));
        m_bytes.skip(length);
        if (stop != block.end())
            return;
    }
}

std::string TextReader::readLine(std::size_t keep)
{
    std::string line;
    // The substr count clamps, so once `line` holds `keep` bytes nothing more is appended: with
    // keep 8, a line of 6 and a run of 5 gains 2.
    passRun([](char c) { return !endsText(c); },
            [&](std::string_view run) { line.append(run.substr(0, keep - line.size())); });
    return line;
}

void TextReader::finishLine()
{
    passRun([](char c) { return !endsText(c); }, [](std::string_view) {});
    // Only a CR counts a line; a lone LF is passed over with the text.
    if (peek() == CR) {
        m_bytes.skip();
        ++m_line;
        if (peek() == LF)
            m_bytes.skip();
    }
}

std::int32_t TextReader::readNumber()
{
    // CRs among the blanks advance the line, so line() stays right when a number follows on a
    // later line.
    passRun(isBlank, [this](std::string_view run) { m_line += std::count(run.begin(), run.end(), CR); });
    NumberText text;
    passRun(NumberText::isTextByte, [&](std::string_view run) { text.append(run); });
    const auto value = text.value();
    if (!value)
        throw ioErrorForCode(InvalidNumericInput);
    return *value;
}

}  // namespace brinova
