// The one pass over the levels file, dividing it into lines and entries as its readers do.
#include "levelsfile/LevelsScan.h"

#include "levelsfile/ByteReader.h"
#include "levelsfile/FileBytes.h"
#include "levelsfile/NumberText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace brinova {

namespace {

using filebytes::CR;
using filebytes::CtrlZ;
using filebytes::LF;
// The records' reader takes five numbers from a numbers line and keeps the fifth.
constexpr int RowNumbers = 5;

enum Slot { NameLine, NumbersLine, HolderLine };

class Scanner {
public:
    explicit Scanner(LevelsScan& scan) : m_scan(scan) {}

    // `count` bytes, none of them CR, LF or Ctrl-Z, from `at`; `bytes` holds them, or
    // in a hole as many of its zero bytes as anyone looks at.
    void ordinary(std::string_view bytes, std::uint64_t count, off_t at);
    void cr(off_t at);
    void lf(off_t at);
    // The end of the text at `at`: the end of the file, or a Ctrl-Z.
    void end(off_t at);
    void ctrlZ(off_t at)
    {
        m_scan.ctrlZLine = m_editorLine + (m_afterCr ? 1 : 0);
        end(at);
    }

private:
    Slot slot() const { return static_cast<Slot>(m_scan.lines % 3); }
    // A byte that is not the LF of a CR LF: the CR before it, if any, stood alone.
    void settleCr();
    void foreign(bool loneLf);
    void beginLine(off_t at);
    void endToken();
    void completeRow();
    void pushEntry(off_t numbersAt);
    void stopRows() { m_rowsActive = false; }
    void keep(std::array<char, NameWidth>& into, std::uint8_t& length, std::string_view bytes);

    LevelsScan& m_scan;
    std::int64_t m_editorLine = 1;
    bool m_afterCr = false;
    bool m_lineStarted = false;
    // The entry whose name line is being read; pushed when that line ends.
    ScannedEntry m_entry;
    std::int64_t m_entryLine = 0;
    // The LF after the CR that ended a name line still belongs to that line.
    bool m_numbersFollow = false;
    // Numbers line state of the records' reader.
    bool m_rowsActive = true;
    int m_numbers = 0;
    bool m_inNumber = false;
    NumberText m_number;
    std::int32_t m_fifth = 0;
};

void Scanner::foreign(bool loneLf)
{
    if (m_scan.foreignLine == 0) {
        m_scan.foreignLine = m_editorLine;
        m_scan.foreignLoneLf = loneLf;
    }
    ++m_editorLine;
}

void Scanner::settleCr()
{
    m_numbersFollow = false;
    if (m_afterCr) {
        m_afterCr = false;
        foreign(false);
    }
}

void Scanner::keep(std::array<char, NameWidth>& into, std::uint8_t& length, std::string_view bytes)
{
    const std::size_t take = std::min<std::size_t>(NameWidth - length, bytes.size());
    std::memcpy(into.data() + length, bytes.data(), take);
    length = static_cast<std::uint8_t>(length + take);
}

void Scanner::beginLine(off_t at)
{
    if (m_lineStarted)
        return;
    m_lineStarted = true;
    if (slot() == NameLine) {
        m_entry = ScannedEntry{};
        m_entry.nameAt = at;
        m_entry.line = m_scan.lines + 1;
        m_entryLine = m_editorLine;
    }
}

void Scanner::endToken()
{
    if (!m_inNumber)
        return;
    m_inNumber = false;
    if (m_rowsActive && m_numbers < RowNumbers) {
        const auto value = m_number.value();
        if (!value) {
            m_scan.badNumberLine = m_scan.lines + 1;
            stopRows();
        } else {
            m_fifth = *value;
            ++m_numbers;
        }
    }
    m_number = NumberText{};
}

void Scanner::completeRow()
{
    if (!m_rowsActive)
        return;
    ScannedEntry& last = m_scan.entries.back();
    last.recordTime = m_numbers == RowNumbers ? m_fifth : 0;
    m_scan.rowsRead = m_scan.entries.size();
}

void Scanner::ordinary(std::string_view bytes, std::uint64_t count, off_t at)
{
    if (count == 0)
        return;
    settleCr();
    beginLine(at);
    switch (slot()) {
    case NameLine: keep(m_entry.name, m_entry.nameLength, bytes); break;
    case HolderLine: keep(m_scan.entries.back().holder, m_scan.entries.back().holderLength, bytes); break;
    case NumbersLine:
        if (!m_rowsActive || m_numbers == RowNumbers)
            break;
        if (bytes.size() < count) {  // a hole: zero bytes are blanks
            endToken();
            break;
        }
        for (std::size_t i = 0; i < bytes.size() && m_rowsActive && m_numbers < RowNumbers;) {
            const auto isWord = NumberText::isTextByte;
            const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(i);
            if (isWord(bytes[i])) {
                const auto stop = std::find_if_not(from, bytes.end(), isWord);
                m_inNumber = true;
                m_number.append(std::string_view(&*from, static_cast<std::size_t>(stop - from)));
                i = static_cast<std::size_t>(stop - bytes.begin());
            } else {
                endToken();
                i = static_cast<std::size_t>(std::find_if(from, bytes.end(), isWord) - bytes.begin());
            }
        }
        break;
    }
}

void Scanner::lf(off_t at)
{
    if (m_afterCr) {  // the LF of a CR LF
        m_afterCr = false;
        ++m_editorLine;
        if (m_numbersFollow)
            m_scan.entries.back().numbersAt = at + 1;
        m_numbersFollow = false;
        return;
    }
    foreign(true);
    // To the readers a lone LF is text of its line, and a blank between numbers.
    beginLine(at);
    if (slot() == NumbersLine)
        endToken();
    else
        ordinary(std::string_view(&LF, 1), 1, at);
}

void Scanner::pushEntry(off_t numbersAt)
{
    m_entry.numbersAt = numbersAt;
    m_scan.entries.push_back(m_entry);
    m_scan.lastEntryLine = m_entryLine;
    m_numbers = 0;
    m_inNumber = false;
    m_number = NumberText{};
}

void Scanner::cr(off_t at)
{
    settleCr();
    beginLine(at);
    switch (slot()) {
    case NameLine:
        pushEntry(at + 1);
        m_numbersFollow = true;
        break;
    case NumbersLine:
        endToken();
        // Fewer than five numbers: the records' reader goes on into the next lines for the rest.
        if (m_numbers < RowNumbers)
            stopRows();
        break;
    case HolderLine: completeRow(); break;
    }
    ++m_scan.lines;
    m_lineStarted = false;
    m_afterCr = true;
}

void Scanner::end(off_t at)
{
    settleCr();
    if (m_lineStarted) {
        // The open last line ends here as at a line end; the entry's missing lines read empty.
        const Slot open = slot();
        ++m_scan.lines;
        m_scan.lastLineOpen = true;
        m_lineStarted = false;
        if (open == NameLine)
            pushEntry(at);
        else if (open == NumbersLine)
            endToken();
        completeRow();
        return;
    }
    // The text ends where a line would begin: no new entry, but the last one's missing lines read empty.
    if (slot() != NameLine)
        completeRow();
}

// Scans [0, end) as if the file ended at `end`.
void scanText(OpenFile& file, LevelsScan& scan, off_t end)
{
    Scanner scanner(scan);
    ByteReader bytes(file, 0, end);
    for (std::string_view block = bytes.ahead(); !block.empty(); block = bytes.ahead()) {
        const off_t blockAt = bytes.position();
        if (const std::uint64_t hole = bytes.holeAhead(); hole > 0) {
            scanner.ordinary(block, hole, blockAt);
            bytes.skip(static_cast<std::size_t>(hole));
            continue;
        }
        // The next CR, LF and Ctrl-Z, each looked for again only once passed.
        const char* const first = block.data();
        const char* const last = first + block.size();
        const auto next = [last](const char* from, char byte) {
            const void* found = std::memchr(from, byte, static_cast<std::size_t>(last - from));
            return found ? static_cast<const char*>(found) : last;
        };
        const char* nextCr = next(first, CR);
        const char* nextLf = next(first, LF);
        const char* nextZ = next(first, CtrlZ);
        for (const char* at = first;;) {
            const char* special = std::min({nextCr, nextLf, nextZ});
            scanner.ordinary(std::string_view(at, static_cast<std::size_t>(special - at)),
                             static_cast<std::uint64_t>(special - at), blockAt + (at - first));
            if (special == last)
                break;
            const off_t specialAt = blockAt + (special - first);
            if (special == nextZ) {
                scanner.ctrlZ(specialAt);
                return;
            }
            if (special == nextCr) {
                scanner.cr(specialAt);
                nextCr = next(special + 1, CR);
            } else {
                scanner.lf(specialAt);
                nextLf = next(special + 1, LF);
            }
            at = special + 1;
        }
        bytes.skip(block.size());
    }
    scanner.end(bytes.position());
}

// The file's tail after `scan` of it all: where an append of the game's cut off by a
// crash begins, or nothing.
std::optional<off_t> tornAppendAt(OpenFile& file, const LevelsScan& scan)
{
    const off_t size = scan.stamp.size;
    // A run of NULs at the end leaves the last line open; no other file need be looked at again.
    if (!scan.lastLineOpen || scan.ctrlZLine > 0 || size == 0)
        return std::nullopt;
    const auto tailLength = static_cast<std::size_t>(std::min<off_t>(size, filebytes::MaxAppendBytes + 1));
    std::string tail(tailLength, '\0');
    for (std::size_t got = 0; got < tailLength;) {
        const std::size_t now = file.readAt(size - static_cast<off_t>(tailLength - got), tail.data() + got, tailLength - got);
        if (now == 0)
            return std::nullopt;  // shorter than it was a moment ago: not ours to judge
        got += now;
    }
    const std::size_t lastText = tail.find_last_not_of('\0');
    if (lastText == tailLength - 1 || (lastText == std::string::npos && tailLength < static_cast<std::size_t>(size)))
        return std::nullopt;  // no NUL at the end, or more of them than an append writes
    const off_t nulsAt = size - static_cast<off_t>(tailLength) + static_cast<off_t>(lastText + 1);
    // A lone CR before the NULs is the first half of the line end the append put first.
    const bool loneCrBefore = lastText != std::string::npos && tail[lastText] == CR;
    const off_t textAt = loneCrBefore ? nulsAt - 1 : nulsAt;

    LevelsScan before;
    scanText(file, before, textAt);
    if (before.foreignLine > 0 || before.ctrlZLine > 0)
        return std::nullopt;  // bytes the game never writes
    // Only after whole entries, or a last holder line without its line end, where the
    // append began. Text between an unfinished entry and the NULs may be the player's
    // own (a level typed in by hand, then padded by some tool): it is never cut away.
    if (before.lines % 3 != 0 || size - textAt > static_cast<off_t>(filebytes::MaxAppendBytes))
        return std::nullopt;
    return textAt;
}

}  // namespace

void scanLevels(OpenFile& file, LevelsScan& scan)
{
    scan.stamp = file.stamp();
    scanText(file, scan, scan.stamp.size);
    const std::optional<off_t> torn = tornAppendAt(file, scan);
    if (!torn)
        return;
    LevelsScan before;
    before.stamp = scan.stamp;
    scanText(file, before, *torn);
    // Only after what the game appends to: otherwise the NULs are not of its making.
    if (before.foreignLine > 0 || before.ctrlZLine > 0 || before.lines % 3 != 0)
        return;
    before.tornAt = *torn;
    scan = std::move(before);
}

}  // namespace brinova
