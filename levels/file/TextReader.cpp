// Text reading of the levels file, byte for byte as the file's readers have always done it.
#include "levels/file/TextReader.h"

#include "levels/file/IoErrors.h"

#include <charconv>

namespace brinova {

namespace {
constexpr int CR = 13;
constexpr int LF = 10;
constexpr int CtrlZ = 26;
constexpr int LastBlank = 32;
}  // namespace

int TextReader::peek()
{
    const int byte = m_bytes.peek();
    // A Ctrl-Z byte reads as the end of the input, so every reader method stops there and never
    // sees the bytes after it.
    return byte == CtrlZ ? -1 : byte;
}

std::string TextReader::readLine()
{
    std::string line;
    // Stops before the CR and leaves it unread for finishLine; a lone LF is kept as part of the
    // line.
    for (int byte = peek(); byte >= 0 && byte != CR; byte = peek()) {
        line.push_back(static_cast<char>(byte));
        m_bytes.skip();
    }
    return line;
}

void TextReader::finishLine()
{
    // Consumes through the next CR and one LF right after it; at the end of the input it returns
    // without error.
    for (int byte = peek(); byte >= 0; byte = peek()) {
        m_bytes.skip();
        if (byte == CR) {
            if (peek() == LF)
                m_bytes.skip();
            return;
        }
    }
}

std::int32_t TextReader::readNumber()
{
    int byte = peek();
    // Every byte 0..32 counts as a blank, CR and LF included, so a number may stand on a later
    // line.
    while (byte >= 0 && byte <= LastBlank) {
        m_bytes.skip();
        byte = peek();
    }
    std::string text;
    for (; byte > LastBlank; byte = peek()) {
        text.push_back(static_cast<char>(byte));
        m_bytes.skip();
    }
    // With no text before the end of the input the number reads as 0.
    if (text.empty())
        return 0;

    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no leading '+', so one is dropped: "+5" reads 5, while "+-5" keeps its '+'
    // and fails.
    if (*first == '+' && text.size() > 1 && first[1] != '-')
        ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Trailing text such as "12a" or a value outside int32 is InvalidNumericInput.
    if (error != std::errc() || end != last)
        throw ioErrorForCode(InvalidNumericInput);
    return value;
}

}  // namespace brinova
