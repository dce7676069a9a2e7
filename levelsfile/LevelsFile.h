// The levels file "Levels.txt": reading, appending and the in-place record update.
#pragma once

#include "levelsfile/Cp1251.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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
    IoError(int code, const std::string& text) : std::runtime_error(text), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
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

// The five numbers of level `index` (1-based); beyond the last level they read 0.
LevelNumbers ReadLevel(const std::filesystem::path& file, std::int32_t index, FileSystem& fs = RealFileSystem());

// Appends one entry: name, numbers with the five-digit time, 12 spaces; CR LF after
// each. The entry starts on a line of its own and after a whole entry: a last line
// without its line end gets one, and a last entry short of lines is completed, so
// every earlier level reads as before. Holds the file's lock while it reads and
// writes. Returns the new level's number (1-based), counted under that lock.
std::int32_t AppendLevel(const std::filesystem::path& file, const std::string& name, std::int32_t depth,
                         std::int32_t rows, std::int32_t cols, std::int32_t mines, std::int32_t time,
                         FileSystem& fs = RealFileSystem());

// What SaveRecord left in the file: the new record, or the one stored there when it
// was as good or better (another copy of the game may have saved it meanwhile).
struct RecordSave {
    bool saved = false;
    std::int32_t recordTime = 0;
    std::string holder;  // UTF-8, as stored: 12 characters with trailing spaces
};

// Under the file's lock, reads level `levelIndex`'s stored record and, only if
// `elapsedSeconds` beats it, rewrites its time and holder in place (19 bytes). The
// layout of those bytes is checked first; nothing is written when it is wrong.
RecordSave SaveRecord(const std::filesystem::path& file, std::int32_t levelIndex, std::int32_t elapsedSeconds,
                      const std::string& holder, FileSystem& fs = RealFileSystem());

}  // namespace brinova
