// Text reading of the levels file, byte for byte as the file's readers have always done it.
#include "levelsfile/TextReader.h"

#include "levelsfile/FileBytes.h"
#include "levelsfile/IoErrors.h"

#include <algorithm>
#include <charconv>

namespace brinova {

namespace {
using filebytes::CR;
using filebytes::CtrlZ;
using filebytes::LF;
constexpr unsigned char LastBlank = 32;
// A number's text is kept up to this length. A longer one (leading zeros aside, which
// are folded as they come) cannot be a 32-bit number, whatever its bytes, and its kept
// part fails to read as one just as the whole would.
constexpr std::size_t NumberKeep = 64;

bool endsText(char c) { return c == CR || c == CtrlZ; }
bool isBlank(char c) { return c != CtrlZ && static_cast<unsigned char>(c) <= LastBlank; }
bool isWordByte(char c) { return static_cast<unsigned char>(c) > LastBlank; }
}  // namespace

int TextReader::peek()
{
    const int byte = m_bytes.peek();
    return byte == CtrlZ ? -1 : byte;
}

template <typename InRun, typename Take>
void TextReader::passRun(InRun inRun, Take take)
{
    for (std::string_view block = m_bytes.ahead(); !block.empty(); block = m_bytes.ahead()) {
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
    passRun([](char c) { return !endsText(c); },
            [&](std::string_view run) { line.append(run.substr(0, keep - line.size())); });
    return line;
}

void TextReader::finishLine()
{
    passRun([](char c) { return !endsText(c); }, [](std::string_view) {});
    if (peek() == CR) {
        m_bytes.skip();
        if (peek() == LF)
            m_bytes.skip();
    }
}

std::int32_t TextReader::readNumber()
{
    passRun(isBlank, [](std::string_view) {});
    std::string text;
    passRun(isWordByte, [&](std::string_view run) {
        for (const char c : run) {
            const std::size_t signs = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
            if (c == '0' && text.size() == signs + 1 && text[signs] == '0')
                continue;  // "0007" reads as "07": leading zeros never make a number too long
            if (text.size() < NumberKeep)
                text.push_back(c);
        }
    });
    if (text.empty())
        return 0;

    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+' && text.size() > 1 && first[1] != '-')
        ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        throw ioErrorForCode(InvalidNumericInput);
    return value;
}

}  // namespace brinova
