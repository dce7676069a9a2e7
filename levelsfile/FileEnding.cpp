// Counting the levels file's lines up to the point where a new entry will be written.
#include "levelsfile/FileEnding.h"

#include "levelsfile/ByteReader.h"
#include "levelsfile/FileBytes.h"

#include <algorithm>

namespace brinova {

namespace {
using filebytes::CR;
using filebytes::LF;
}  // namespace

std::string FileEnding::completion() const
{
    std::string bytes;
    // Open means the last line has no CR, so a whole CR LF closes it before anything is appended.
    if (lastLine == LastLine::Open)
        bytes += filebytes::LineEnd;
    else if (lastLine == LastLine::EndedByLoneCr)
        bytes += LF;  // CR LF whole; a second CR would make an empty line of its own
    const std::string holderLine = filebytes::emptyHolderLine();
    // Each entry is three lines, so lines % 3 says how much of the last entry exists: 4 lines
    // leave a name alone and get a numbers line and a holder line, 5 get only the holder line, 6
    // get nothing.
    switch (lines % 3) {
    case 1: bytes += std::string("0 0 0 0 00000") + filebytes::LineEnd + holderLine; break;
    case 2: bytes += holderLine; break;
    default: break;
    }
    return bytes;
}

FileEnding readFileEnding(OpenFile& file, off_t length)
{
    FileEnding ending;
    enum class State { LineStart, InLine, AfterCr } state = State::LineStart;
    ByteReader bytes(file);
    // Only the first `length` bytes are looked at; the block is cut to what remains before that
    // point.
    for (std::string_view block = bytes.ahead(); !block.empty() && bytes.position() < length; block = bytes.ahead()) {
        block = block.substr(0, static_cast<std::size_t>(std::min<off_t>(length - bytes.position(), block.size())));
        for (const char c : block) {
            // An LF right after a CR belongs to that line end and is not counted; a lone LF
            // anywhere else counts as line content.
            if (state == State::AfterCr && c == LF) {
                state = State::LineStart;
                continue;
            }
            // A line is counted at its CR, so a file ending in CR LF has no line left open.
            if (c == CR) {
                ++ending.lines;
                state = State::AfterCr;
            } else {
                state = State::InLine;
            }
        }
        bytes.skip(block.size());
    }
    // Bytes after the last CR make one more line, marked Open; a file that ends on a CR alone is
    // marked so that completion adds just the LF.
    if (state == State::InLine) {
        ++ending.lines;
        ending.lastLine = FileEnding::LastLine::Open;
    } else if (state == State::AfterCr) {
        ending.lastLine = FileEnding::LastLine::EndedByLoneCr;
    }
    return ending;
}

}  // namespace brinova
