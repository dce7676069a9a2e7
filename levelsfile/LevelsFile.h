// The levels file "Levels.txt": reading, appending and the in-place record update.
#pragma once

#include "levelsfile/Cp1251.h"
#include "levelsfile/OpenFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace brinova {

inline constexpr int TimeWidth = 5;
inline constexpr std::int32_t NoRecordTime = 9999;

// The file is opened by this relative name, in the working directory.
inline const std::filesystem::path LevelsFileName{"Levels.txt"};

// Every failure of the levels file. what() is the text the player sees, without
// the full stop the error box adds ("File not found", "I/O error 13", ...).
class IoError : public std::runtime_error {
public:
    IoError(int code, const std::string& text, bool outcomeUnknown = false)
        : std::runtime_error(text), m_code(code), m_outcomeUnknown(outcomeUnknown)
    {
    }
    int code() const { return m_code; }
    // A write failed and so did putting the old bytes back: whether the new ones are
    // in the file, no call told. The next try reads the file before it writes.
    bool outcomeUnknown() const { return m_outcomeUnknown; }

private:
    int m_code;
    bool m_outcomeUnknown;
};

struct LevelNumbers {
    std::int32_t Depth = 0;
    std::int32_t Rows = 0;
    std::int32_t Cols = 0;
    std::int32_t MineCount = 0;
    std::int32_t RecordTime = 0;
};

// One level's line of the records table; texts in UTF-8, cut to NameWidth bytes as read.
struct RecordRow {
    std::string name;
    std::int32_t recordTime = 0;
    std::string holder;
};

class FileSystem;  // the seam through which every file operation passes (FileSystem.h)
FileSystem& RealFileSystem();

// Hands each level's name (UTF-8, at most NameWidth characters) to `onName` in file order, before the rest of
// the entry is read; names handed over before a failure stay handed over.
void ReadLevelNames(const std::filesystem::path& file, const std::function<void(const std::string&)>& onName,
                    FileSystem& fs = RealFileSystem());

// Hands each level's row to `onRow` in file order.
void ReadRecordRows(const std::filesystem::path& file, const std::function<void(const RecordRow&)>& onRow,
                    FileSystem& fs = RealFileSystem());

// Where a loaded level stood in the file and what it held there, so that its record
// is written only into that level of that file.
struct LevelPlace {
    std::int32_t level = 0;
    // The file holds the level: it is not beyond the last.
    bool inFile = false;
    FileStamp stamp;
    off_t nameAt = 0;
    off_t numbersAt = 0;
    // The name line with its line end, [nameAt, numbersAt); of a very long one only
    // its first NameWidth bytes and its line end.
    std::string nameLine;
    // The first digit of the record time, after the fourth space of the numbers line;
    // -1 when the line has no such place.
    off_t timeAt = -1;
    // Without such a place: the file ends before the line's fourth space would be.
    bool recordBeyondEnd = false;
    // The numbers line up to the record time: the four other numbers as read.
    std::string numbersHead;
    // The file's first line that does not end in CR LF (0 for none), and whether it ends in LF.
    std::int64_t foreignLine = 0;
    bool foreignLoneLf = false;
};

// The five numbers of level `index` (1-based); beyond the last level they read 0.
LevelNumbers ReadLevel(const std::filesystem::path& file, std::int32_t index, FileSystem& fs = RealFileSystem());
// The same, and where the level stands, for SaveRecord.
LevelNumbers ReadLevel(const std::filesystem::path& file, std::int32_t index, LevelPlace& place,
                       FileSystem& fs = RealFileSystem());

// Throws the error that names the file's first line not ending in CR LF, if it has one:
// the game reads such a file as it reads any, but writes nothing into it.
void RequireCrLfLineEnds(const std::filesystem::path& file, FileSystem& fs = RealFileSystem());

// Appends one entry: name, numbers with the five-digit time, 12 spaces; CR LF after
// each. A last line without its line end gets one first. Nothing is written, and an
// error says why, where the readers would not see the entry as a level of its own:
// after a Ctrl-Z, after an entry of fewer than three lines, or in a file whose lines
// do not end in CR LF. No byte the player wrote is ever changed or removed: only what
// a crash left of an earlier append of the game's (see scanLevels), which the new
// entry replaces. Holds the file's lock while it reads and writes. Returns the new
// level's number (1-based), counted under that lock.
//
// Once the entry is synced to the disk the append has succeeded, whatever close says.
// After an error the file is as it was, unless the error's outcome is unknown (the
// write failed and cutting it off failed too): the next append then looks for that
// entry first, and when it stands whole in the file, counts it as added instead of
// writing it twice.
std::int32_t AppendLevel(const std::filesystem::path& file, const std::string& name, std::int32_t depth,
                         std::int32_t rows, std::int32_t cols, std::int32_t mines, std::int32_t time,
                         FileSystem& fs = RealFileSystem());

// Where the file ends in an append of the game's that a crash cut off: the text that
// tells the player so, once, at start-up. The readers see the levels before it.
std::optional<std::string> CutOffAppendNotice(const std::filesystem::path& file, FileSystem& fs = RealFileSystem());

// What SaveRecord left in the file: the new record, or the one stored there when it
// was as good or better (another copy of the game may have saved it meanwhile).
struct RecordSave {
    bool saved = false;
    std::int32_t recordTime = 0;
    std::string holder;  // UTF-8, as stored: 12 characters with trailing spaces
};

// Under the file's lock, reads level `levelIndex`'s stored record and, only if
// `elapsedSeconds` beats it, rewrites its time and holder in place (19 bytes). The
// layout of those bytes is checked first; nothing is written when it is wrong. Once
// the record is synced it is saved, whatever close says; an error whose outcome is
// unknown leaves the next try to find the record already there.
RecordSave SaveRecord(const std::filesystem::path& file, std::int32_t levelIndex, std::int32_t elapsedSeconds,
                      const std::string& holder, FileSystem& fs = RealFileSystem());
// The same for the level loaded at `played`: written only if the name still leads to
// the file it was loaded from and that level's entry still stands there as read.
RecordSave SaveRecord(const std::filesystem::path& file, const LevelPlace& played, std::int32_t elapsedSeconds,
                      const std::string& holder, FileSystem& fs = RealFileSystem());

// Reads the record rows as the records' reader reads them, line after line, with no
// help from what an earlier pass found: what ReadRecordRows must always agree with.
void ReadRecordRowsLineByLine(const std::filesystem::path& file, const std::function<void(const RecordRow&)>& onRow,
                              FileSystem& fs = RealFileSystem());

}  // namespace brinova
