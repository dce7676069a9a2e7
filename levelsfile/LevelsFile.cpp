// The five routines' work on the levels file: reading names, records and one level, appending, the record update.
#include "levelsfile/LevelsFile.h"

#include "levelsfile/ByteReader.h"
#include "levelsfile/FileBytes.h"
#include "levelsfile/FileEnding.h"
#include "levelsfile/IoErrors.h"
#include "levelsfile/OpenFile.h"
#include "levelsfile/TextReader.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace brinova {

namespace {

using filebytes::CR;
using filebytes::CtrlZ;
using filebytes::LF;
using filebytes::LineEnd;
// Appending looks for a Ctrl-Z this far back from the end of the file.
constexpr off_t CtrlZReach = 128;
// Time digits, CR LF, holder, CR LF: the bytes the record update relies on.
constexpr std::size_t RecordSpan = TimeWidth + 2 + NameWidth + 2;

// The name as the file holds it: one Windows-1251 byte per character, at most NameWidth.
std::string storableName(const std::string& utf8)
{
    std::string reason;
    if (!CanStoreName(utf8, &reason))
        throw std::invalid_argument(reason);
    return EncodeCp1251(utf8);
}

// The lines in front of level `index`'s numbers line: the entries before it and its name line.
std::int64_t linesBeforeNumbers(std::int32_t index) { return 3 * static_cast<std::int64_t>(index) - 2; }

// Runs `write`; if it fails, `undo` is tried and the write's failure is passed on.
void writeOrUndo(const std::function<void()>& write, const std::function<void()>& undo)
{
    try {
        write();
    } catch (const IoError&) {
        try {
            undo();
        } catch (const IoError&) {
            // The first failure is the one the player is told about.
        }
        throw;
    }
}

}  // namespace

void ReadLevelNames(const std::filesystem::path& file, const std::function<void(const std::string&)>& onName,
                    FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDONLY);
    TextReader text(levels);
    while (!text.atEnd()) {
        const std::string name = text.readLine(NameWidth);
        text.finishLine();
        onName(DecodeCp1251(name));
        text.finishLine();  // the numbers line, not converted here
        text.finishLine();  // the record holder
    }
    levels.close();
}

void ReadRecordRows(const std::filesystem::path& file, const std::function<void(const RecordRow&)>& onRow,
                    FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDONLY);
    TextReader text(levels);
    while (!text.atEnd()) {
        RecordRow row;
        row.name = DecodeCp1251(text.readLine(NameWidth));
        text.finishLine();
        for (int i = 0; i < 5; ++i)
            row.recordTime = text.readNumber();
        text.finishLine();
        row.holder = DecodeCp1251(text.readLine(NameWidth));
        text.finishLine();
        onRow(row);
    }
    levels.close();
}

LevelNumbers ReadLevel(const std::filesystem::path& file, std::int32_t index, FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDONLY);
    TextReader text(levels);
    // Past the end every further line reads empty, so there is no need to go on counting.
    for (std::int64_t line = 0; line < linesBeforeNumbers(index) && !text.atEnd(); ++line)
        text.finishLine();
    LevelNumbers numbers;
    numbers.Depth = text.readNumber();
    numbers.Rows = text.readNumber();
    numbers.Cols = text.readNumber();
    numbers.MineCount = text.readNumber();
    numbers.RecordTime = text.readNumber();
    text.finishLine();
    levels.close();
    return numbers;
}

std::int32_t AppendLevel(const std::filesystem::path& file, const std::string& name, std::int32_t depth,
                         std::int32_t rows, std::int32_t cols, std::int32_t mines, std::int32_t time, FileSystem& fs)
{
    const std::string entry = storableName(name) + LineEnd + std::to_string(depth) + ' ' + std::to_string(rows)
                            + ' ' + std::to_string(cols) + ' ' + std::to_string(mines) + " 0" + std::to_string(time)
                            + LineEnd + filebytes::emptyHolderLine();

    OpenFile levels(fs, file, O_RDWR);
    levels.lockExclusive();
    off_t start = levels.size();
    const off_t tailStart = std::max<off_t>(0, start - CtrlZReach);
    std::array<char, CtrlZReach> tail{};
    const std::size_t tailLength = levels.readAt(tailStart, tail.data(), static_cast<std::size_t>(start - tailStart));
    // A Ctrl-Z near the end is where the readers stop: writing starts there.
    const void* ctrlZ = std::memchr(tail.data(), CtrlZ, tailLength);
    if (ctrlZ)
        start = tailStart + (static_cast<const char*>(ctrlZ) - tail.data());
    // Counted under the lock, so no other copy's entry comes between the count and the write.
    const FileEnding ending = readFileEnding(levels, start);
    if (ctrlZ)
        levels.truncate(start);
    // Never leave part of an entry behind: the readers would take it for a level.
    writeOrUndo([&] { levels.writeAt(start, ending.completion() + entry); levels.sync(); },
                [&] { levels.truncate(start); });
    levels.close();
    return static_cast<std::int32_t>(ending.entries() + 1);
}

RecordSave SaveRecord(const std::filesystem::path& file, std::int32_t levelIndex, std::int32_t elapsedSeconds,
                      const std::string& holder, FileSystem& fs)
{
    std::string holderText = storableName(holder);
    holderText.resize(std::max<std::size_t>(holderText.size(), NameWidth), ' ');
    std::string timeText = std::to_string(elapsedSeconds);
    if (timeText.size() < static_cast<std::size_t>(TimeWidth))
        timeText.insert(0, TimeWidth - timeText.size(), '0');
    timeText.resize(TimeWidth);
    const std::string record = timeText + LineEnd + holderText;

    OpenFile levels(fs, file, O_RDWR);
    levels.lockExclusive();
    ByteReader bytes(levels);
    auto next = [&bytes] {
        const int byte = bytes.peek();
        if (byte < 0)
            throw ioErrorForCode(ReadBeyondEnd);
        bytes.skip();
        return static_cast<char>(byte);
    };
    if (levelIndex < 1)
        throw damagedRecordError(file, levelIndex);
    for (std::int64_t crs = 0; crs < linesBeforeNumbers(levelIndex);)
        crs += next() == CR ? 1 : 0;
    bool leftNumbersLine = false;
    for (int spaces = 0; spaces < 4;) {
        const char byte = next();
        leftNumbersLine = leftNumbersLine || byte == CR;
        spaces += byte == ' ' ? 1 : 0;
    }
    if (leftNumbersLine)  // the four spaces must all stand on the level's numbers line
        throw damagedRecordError(file, levelIndex);

    const off_t timeAt = bytes.position();
    std::array<char, RecordSpan> old{};
    for (char& byte : old)
        byte = next();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto holderOld = std::string_view(old.data() + TimeWidth + 2, NameWidth);
    const bool inPlace = std::all_of(old.begin(), old.begin() + TimeWidth, isDigit) && old[TimeWidth] == CR
                      && old[TimeWidth + 1] == LF && holderOld.find_first_of(LineEnd) == std::string_view::npos
                      && old[RecordSpan - 2] == CR && old[RecordSpan - 1] == LF;
    if (!inPlace)
        throw damagedRecordError(file, levelIndex);

    std::int32_t stored = 0;
    std::from_chars(old.data(), old.data() + TimeWidth, stored);
    if (elapsedSeconds >= stored) {
        levels.close();
        return RecordSave{false, stored, DecodeCp1251(std::string(holderOld))};
    }

    // A write that stopped short may have changed some of the bytes: put them back.
    writeOrUndo([&] { levels.writeAt(timeAt, record); levels.sync(); },
                [&] { levels.writeAt(timeAt, std::string_view(old.data(), old.size())); });
    levels.close();
    return RecordSave{true, elapsedSeconds, DecodeCp1251(holderText)};
}

}  // namespace brinova
