// The five routines' work on the levels file: reading names, records and one level, appending, the record update.
#include "levelsfile/LevelsFile.h"

#include "levelsfile/ByteReader.h"
#include "levelsfile/FileBytes.h"
#include "levelsfile/IoErrors.h"
#include "levelsfile/OpenFile.h"
#include "levelsfile/ScanCache.h"
#include "levelsfile/TextReader.h"
#include "levelsfile/UnsureAppend.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace brinova {

namespace {

using filebytes::CR;
using filebytes::LF;
using filebytes::LineEnd;
// Time digits, CR LF, holder, CR LF: the bytes the record update relies on.
constexpr std::size_t RecordSpan = TimeWidth + 2 + NameWidth + 2;
// A name line, or a numbers line up to its record time, longer than this is not
// compared whole before a record is written (no level the game writes comes close).
constexpr std::size_t ComparedLine = 512;

// The name as the file holds it: one Windows-1251 byte per character, at most NameWidth.
std::string storableName(const std::string& utf8)
{
    std::string reason;
    if (!CanStoreName(utf8, &reason))
        throw std::invalid_argument(reason);
    return EncodeCp1251(utf8);
}

// Runs `write`; if it fails, `undo` puts the old bytes back and the write's failure is
// passed on. If the undo fails too, no call told whether the new bytes are in the file:
// `unsure` is run, and the failure passed on says the outcome is unknown.
void writeOrUndo(const std::function<void()>& write, const std::function<void()>& undo,
                 const std::function<void()>& unsure = {})
{
    try {
        write();
    } catch (const IoError& e) {
        try {
            undo();
        } catch (const IoError&) {
            // The first failure is the one the player is told about.
            if (unsure)
                unsure();
            throw IoError(e.code(), e.what(), true);
        }
        throw;
    }
}

std::string readBytes(OpenFile& file, off_t at, std::size_t count)
{
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const std::size_t now = file.readAt(at + static_cast<off_t>(got), bytes.data() + got, count - got);
        if (now == 0)
            break;
        got += now;
    }
    bytes.resize(got);
    return bytes;
}

// The name line [nameAt, numbersAt), or of a very long one its first bytes and its end.
std::string nameLineAt(OpenFile& file, off_t nameAt, off_t numbersAt)
{
    const auto length = static_cast<std::size_t>(numbersAt - nameAt);
    if (length <= ComparedLine)
        return readBytes(file, nameAt, length);
    return readBytes(file, nameAt, NameWidth) + readBytes(file, numbersAt - 2, 2);
}

RecordRow rowOf(const ScannedEntry& entry)
{
    return RecordRow{DecodeCp1251(std::string(entry.nameBytes())), entry.recordTime,
                     DecodeCp1251(std::string(entry.holderBytes()))};
}

// A level's five numbers from `text`'s place; a number that cannot be read names the level and its line.
LevelNumbers readFiveNumbers(TextReader& text, std::int64_t level)
{
    try {
        LevelNumbers numbers;
        numbers.Depth = text.readNumber();
        numbers.Rows = text.readNumber();
        numbers.Cols = text.readNumber();
        numbers.MineCount = text.readNumber();
        numbers.RecordTime = text.readNumber();
        return numbers;
    } catch (const IoError& e) {
        if (e.code() == InvalidNumericInput)
            throw numberError(level, text.line());
        throw;
    }
}

// The records' reader, line after line from `reader`'s place, where entry `level` begins.
void readRowsFrom(TextReader& text, std::int64_t level, const std::function<void(const RecordRow&)>& onRow)
{
    for (; !text.atEnd(); ++level) {
        RecordRow row;
        row.name = DecodeCp1251(text.readLine(NameWidth));
        text.finishLine();
        row.recordTime = readFiveNumbers(text, level).RecordTime;
        text.finishLine();
        row.holder = DecodeCp1251(text.readLine(NameWidth));
        text.finishLine();
        onRow(row);
    }
}

// Where level `index` stands in the file now, and what it holds there.
LevelPlace placeOf(OpenFile& file, const LevelsScan& scan, std::int32_t index)
{
    const ScannedEntry& entry = scan.entries[static_cast<std::size_t>(index - 1)];
    LevelPlace place;
    place.level = index;
    place.inFile = true;
    place.stamp = scan.stamp;
    place.nameAt = entry.nameAt;
    place.numbersAt = entry.numbersAt;
    place.nameLine = nameLineAt(file, entry.nameAt, entry.numbersAt);
    place.foreignLine = scan.foreignLine;
    place.foreignLoneLf = scan.foreignLoneLf;
    // The record time follows the line's fourth space, all four on this line.
    const std::string head = readBytes(file, entry.numbersAt, ComparedLine);
    int spaces = 0;
    for (std::size_t i = 0; i < head.size() && head[i] != CR; ++i) {
        if (head[i] == ' ' && ++spaces == 4) {
            place.timeAt = entry.numbersAt + static_cast<off_t>(i + 1);
            place.numbersHead = head.substr(0, i + 1);
            return place;
        }
    }
    // A damaged line: the record has no place. Counting on, as the update always did,
    // tells a file that ends before its fourth space from one that has it elsewhere.
    ByteReader bytes(file, entry.numbersAt);
    spaces = 0;
    for (std::string_view block = bytes.ahead(); !block.empty() && spaces < 4; block = bytes.ahead()) {
        spaces += static_cast<int>(std::count(block.begin(), block.end(), ' '));
        bytes.skip(bytes.holeAhead() > 0 ? static_cast<std::size_t>(bytes.holeAhead()) : block.size());
    }
    place.recordBeyondEnd = spaces < 4;
    return place;
}

LevelNumbers readNumbers(OpenFile& file, const LevelsScan& scan, std::int32_t index)
{
    const bool listed = index >= 1 && static_cast<std::size_t>(index) <= scan.entries.size();
    if (!listed && index >= 1)
        return {};  // beyond the last level every line reads empty
    const ScannedEntry* entry = listed ? &scan.entries[static_cast<std::size_t>(index - 1)] : nullptr;
    TextReader text(file, entry ? entry->numbersAt : 0, entry ? entry->line + 1 : 1, scan.textEnd());
    const LevelNumbers numbers = readFiveNumbers(text, index);
    text.finishLine();
    return numbers;
}

std::string timeText(std::int32_t seconds)
{
    std::string text = std::to_string(seconds);
    if (text.size() < static_cast<std::size_t>(TimeWidth))
        text.insert(0, TimeWidth - text.size(), '0');
    text.resize(TimeWidth);
    return text;
}

// The record update itself, in the locked file, at a place already checked.
RecordSave saveAt(OpenFile& levels, const std::filesystem::path& file, const LevelPlace& place,
                  std::int32_t elapsedSeconds, const std::string& holder)
{
    std::string holderText = storableName(holder);
    holderText.resize(std::max<std::size_t>(holderText.size(), NameWidth), ' ');
    const std::string record = timeText(elapsedSeconds) + LineEnd + holderText;

    if (place.timeAt < 0)
        throw place.recordBeyondEnd ? ioErrorForCode(ReadBeyondEnd) : damagedRecordError(file, place.level);
    const std::string old = readBytes(levels, place.timeAt, RecordSpan);
    if (old.size() < RecordSpan)
        throw ioErrorForCode(ReadBeyondEnd);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto holderOld = std::string_view(old).substr(TimeWidth + 2, NameWidth);
    const bool inPlace = std::all_of(old.begin(), old.begin() + TimeWidth, isDigit) && old[TimeWidth] == CR
                      && old[TimeWidth + 1] == LF && holderOld.find_first_of(LineEnd) == std::string_view::npos
                      && old[RecordSpan - 2] == CR && old[RecordSpan - 1] == LF;
    if (!inPlace)
        throw damagedRecordError(file, place.level);
    if (place.foreignLine > 0)
        throw foreignLineEndsError(file, place.foreignLine, place.foreignLoneLf);

    std::int32_t stored = 0;
    std::from_chars(old.data(), old.data() + TimeWidth, stored);
    if (elapsedSeconds >= stored) {
        // The record read may be one an earlier try wrote whose sync failed, standing
        // only in memory: it counts once it is on the disk, and stays unsure while that
        // cannot be told.
        try {
            levels.sync();
        } catch (const IoError& e) {
            throw IoError(e.code(), e.what(), true);
        }
        return RecordSave{false, stored, DecodeCp1251(std::string(holderOld))};
    }

    const FileStamp before = levels.stamp();
    // A write that stopped short may have changed some of the bytes: put them back.
    // When that fails too, the next try reads the record: the same one is not written again.
    writeOrUndo([&] { levels.writeAt(place.timeAt, record); levels.sync(); },
                [&] { levels.writeAt(place.timeAt, old); });
    // The record is on the disk: nothing from here on may say otherwise.
    const std::optional<FileStamp> after = levels.stampIfKnown();
    if (after)
        updateKeptScan(before, *after, [&](LevelsScan& kept) {
            if (static_cast<std::size_t>(place.level) > kept.rowsRead)
                return;
            ScannedEntry& entry = kept.entries[static_cast<std::size_t>(place.level - 1)];
            entry.recordTime = elapsedSeconds;
            entry.holderLength = static_cast<std::uint8_t>(std::min<std::size_t>(holderText.size(), NameWidth));
            std::copy_n(holderText.begin(), entry.holderLength, entry.holder.begin());
        });
    return RecordSave{true, elapsedSeconds, DecodeCp1251(holderText)};
}

}  // namespace

void ReadLevelNames(const std::filesystem::path& file, const std::function<void(const std::string&)>& onName,
                    FileSystem& fs)
{
    const auto handNames = [&](const LevelsScan& scan) {
        for (const ScannedEntry& entry : scan.entries)
            onName(DecodeCp1251(std::string(entry.nameBytes())));
    };
    OpenFile levels(fs, file, O_RDONLY);
    handNames(*scanOf(levels, fs, handNames));
    levels.close();
}

void ReadRecordRows(const std::filesystem::path& file, const std::function<void(const RecordRow&)>& onRow,
                    FileSystem& fs)
{
    const auto handRows = [&](const LevelsScan& scan) {
        for (std::size_t i = 0; i < scan.rowsRead; ++i)
            onRow(rowOf(scan.entries[i]));
    };
    OpenFile levels(fs, file, O_RDONLY);
    const auto scan = scanOf(levels, fs, handRows);
    handRows(*scan);
    if (scan->rowsRead < scan->entries.size()) {
        // A number that cannot be read in a file whose lines end otherwise than the
        // readers expect is that file's fault: that is what the player must hear.
        if (scan->foreignLine > 0 && scan->badNumberLine > 0)
            throw foreignLineEndsError(file, scan->foreignLine, scan->foreignLoneLf);
        if (scan->badNumberLine > 0)
            throw numberError(static_cast<std::int64_t>(scan->rowsRead) + 1, scan->badNumberLine);
        // A numbers line short of its five numbers: from its entry on, only reading
        // line after line finds the rows.
        const ScannedEntry& from = scan->entries[scan->rowsRead];
        TextReader text(levels, from.nameAt, from.line, scan->textEnd());
        readRowsFrom(text, static_cast<std::int64_t>(scan->rowsRead) + 1, onRow);
    }
    levels.close();
}

void ReadRecordRowsLineByLine(const std::filesystem::path& file, const std::function<void(const RecordRow&)>& onRow,
                              FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDONLY);
    // Where the text ends is the scan's to say: a crash's cut-off append is no level.
    TextReader text(levels, 0, 1, scanOf(levels, fs)->textEnd());
    readRowsFrom(text, 1, onRow);
    levels.close();
}

LevelNumbers ReadLevel(const std::filesystem::path& file, std::int32_t index, FileSystem& fs)
{
    LevelPlace ignored;
    return ReadLevel(file, index, ignored, fs);
}

LevelNumbers ReadLevel(const std::filesystem::path& file, std::int32_t index, LevelPlace& place, FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDONLY);
    const auto scan = scanOf(levels, fs);
    const LevelNumbers numbers = readNumbers(levels, *scan, index);
    if (index >= 1 && static_cast<std::size_t>(index) <= scan->entries.size())
        place = placeOf(levels, *scan, index);
    else {
        place = LevelPlace{};
        place.level = index;
        place.stamp = scan->stamp;
    }
    levels.close();
    return numbers;
}

void RequireCrLfLineEnds(const std::filesystem::path& file, FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDONLY);
    const auto scan = scanOf(levels, fs);
    levels.close();
    if (scan->foreignLine > 0)
        throw foreignLineEndsError(file, scan->foreignLine, scan->foreignLoneLf);
}

namespace {

// An append left unsure by an earlier try, looked for in the file. Returns the number
// of the level it added when it stands whole in the file as `entry`, which is then not
// written again; 0 otherwise. A part of it that ends the file is the game's own, of a
// level never added: it is cut away and `scan` read again.
std::int32_t settleUnsureAppend(OpenFile& levels, FileSystem& fs, std::shared_ptr<const LevelsScan>& scan,
                                const std::string& entry)
{
    const auto unsure = takeUnsureAppend(fs, scan->stamp);
    if (!unsure)
        return 0;
    const off_t at = unsure->stamp.size;
    const off_t size = scan->stamp.size;
    const auto length = static_cast<off_t>(unsure->bytes.size());
    if (size <= at)
        return 0;
    if (size >= at + length) {
        if (readBytes(levels, at, unsure->bytes.size()) != unsure->bytes || !unsure->bytes.ends_with(entry))
            return 0;
        const off_t nameAt = at + length - static_cast<off_t>(entry.size());
        const auto found = std::find_if(scan->entries.begin(), scan->entries.end(),
                                        [&](const ScannedEntry& e) { return e.nameAt == nameAt; });
        if (found == scan->entries.end())
            return 0;
        // Read back, the entry may stand only in memory, its sync having failed: it is
        // added once it is on the disk, and stays unsure while that cannot be told.
        try {
            levels.sync();
        } catch (const IoError& e) {
            rememberUnsureAppend(*unsure);
            throw IoError(e.code(), e.what(), true);
        }
        return static_cast<std::int32_t>(found - scan->entries.begin() + 1);
    }
    if (readBytes(levels, at, static_cast<std::size_t>(size - at)) != unsure->bytes.substr(0, size - at))
        return 0;
    levels.truncate(at);
    levels.sync();
    scan = scanOf(levels, fs);
    return 0;
}

std::int32_t appendEntry(const std::filesystem::path& file, const std::string& storedName, const std::string& entry,
                         std::int32_t time, FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDWR);
    levels.lockExclusive();
    // Read under the lock, so no other copy's entry comes between the count and the write.
    auto scan = scanOf(levels, fs);
    if (const std::int32_t added = settleUnsureAppend(levels, fs, scan, entry)) {
        levels.closeAfterSync();  // the level is in the file: nothing is left to go wrong
        return added;
    }
    if (scan->foreignLine > 0)
        throw foreignLineEndsError(file, scan->foreignLine, scan->foreignLoneLf);
    if (scan->ctrlZLine > 0)
        throw ctrlZBeforeEndError(file, scan->ctrlZLine);
    if (scan->lines % 3 != 0)
        throw incompleteLastEntryError(file, scan->lastEntryLine, scan->linesOfLastEntry());

    const off_t start = scan->textEnd();
    if (scan->tornAt >= 0) {
        // What a crash left of an earlier append: NULs and the game's own bytes of a
        // level never added. The new entry goes where the readers' text ends.
        levels.truncate(start);
        levels.sync();
    }
    const std::string bytes = (scan->lastLineOpen ? LineEnd : "") + entry;
    // Never leave part of an entry behind: the readers would take it for a level.
    writeOrUndo([&] { levels.writeAt(start, bytes); levels.sync(); }, [&] { levels.truncate(start); },
                [&] {
                    FileStamp before = scan->stamp;
                    before.size = start;
                    rememberUnsureAppend(UnsureAppend{&fs, before, bytes});
                });
    // The entry is on the disk: nothing from here on may say otherwise.
    const std::optional<FileStamp> after = levels.stampIfKnown();
    levels.closeAfterSync();

    const auto level = static_cast<std::int32_t>(scan->entries.size() + 1);
    if (after)
        updateKeptScan(scan->stamp, *after, [&](LevelsScan& kept) {
            ScannedEntry added;
            added.nameAt = start + static_cast<off_t>(bytes.size() - entry.size());
            added.numbersAt = added.nameAt + static_cast<off_t>(storedName.size() + 2);
            added.line = kept.lines + 1;
            added.recordTime = time;
            added.nameLength = static_cast<std::uint8_t>(std::min<std::size_t>(storedName.size(), NameWidth));
            std::copy_n(storedName.begin(), added.nameLength, added.name.begin());
            added.holderLength = NameWidth;
            added.holder.fill(' ');
            const bool rowsWhole = kept.rowsRead == kept.entries.size();
            kept.entries.push_back(added);
            if (rowsWhole)
                kept.rowsRead = kept.entries.size();
            kept.lastEntryLine = kept.lines + 1;
            kept.lines += 3;
            kept.lastLineOpen = false;
            kept.tornAt = -1;
        });
    return level;
}

}  // namespace

std::int32_t AppendLevel(const std::filesystem::path& file, const std::string& name, std::int32_t depth,
                         std::int32_t rows, std::int32_t cols, std::int32_t mines, std::int32_t time, FileSystem& fs)
{
    const std::string storedName = storableName(name);
    const std::string numbersLine = std::to_string(depth) + ' ' + std::to_string(rows) + ' ' + std::to_string(cols)
                                  + ' ' + std::to_string(mines) + " 0" + std::to_string(time);
    const std::string entry = storedName + LineEnd + numbersLine + LineEnd + filebytes::emptyHolderLine();
    return appendEntry(file, storedName, entry, time, fs);
}

std::optional<std::string> CutOffAppendNotice(const std::filesystem::path& file, FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDONLY);
    const auto scan = scanOf(levels, fs);
    levels.close();
    if (scan->tornAt < 0)
        return std::nullopt;
    return cutOffAppendText(file, scan->entries.size());
}

RecordSave SaveRecord(const std::filesystem::path& file, std::int32_t levelIndex, std::int32_t elapsedSeconds,
                      const std::string& holder, FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDWR);
    levels.lockExclusive();
    if (levelIndex < 1)
        throw damagedRecordError(file, levelIndex);
    const auto scan = scanOf(levels, fs);
    if (static_cast<std::size_t>(levelIndex) > scan->entries.size())
        throw ioErrorForCode(ReadBeyondEnd);
    const LevelPlace place = placeOf(levels, *scan, levelIndex);
    const RecordSave saved = saveAt(levels, file, place, elapsedSeconds, holder);
    levels.closeAfterSync();
    return saved;
}

RecordSave SaveRecord(const std::filesystem::path& file, const LevelPlace& played, std::int32_t elapsedSeconds,
                      const std::string& holder, FileSystem& fs)
{
    OpenFile levels(fs, file, O_RDWR);
    levels.lockExclusive();
    if (!levels.stamp().sameFile(played.stamp))
        throw fileReplacedError(file);
    if (!played.inFile)
        throw levelChangedError(file, played.level);
    // The level's entry must still stand where it was read, as it was read.
    if (nameLineAt(levels, played.nameAt, played.numbersAt) != played.nameLine
        || (played.timeAt >= 0
            && readBytes(levels, played.numbersAt, played.numbersHead.size()) != played.numbersHead))
        throw levelChangedError(file, played.level);
    const RecordSave saved = saveAt(levels, file, played, elapsedSeconds, holder);
    levels.closeAfterSync();
    return saved;
}

}  // namespace brinova
