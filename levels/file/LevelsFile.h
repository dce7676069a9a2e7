// The levels file "Levels.txt": reading, appending and the in-place record update.
#pragma once

#include "levels/file/Cp1251.h"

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

// One level's line of the records table; texts in UTF-8, as read (not cut).
struct RecordRow {
    std::string name;
    std::int32_t recordTime = 0;
    std::string holder;
};

class FileSystem;  // the seam through which every file operation passes (FileSystem.h)
FileSystem& RealFileSystem();

// Hands each level's name (UTF-8) to `onName` in file order, before the rest of
// the entry is read; names handed over before a failure stay handed over.
void ReadLevelNames(const std::filesystem::path& file, const std::function<void(const std::string&)>& onName,
                    FileSystem& fs = RealFileSystem());

// Hands each level's row to `onRow` in file order.
void ReadRecordRows(const std::filesystem::path& file, const std::function<void(const RecordRow&)>& onRow,
                    FileSystem& fs = RealFileSystem());

// The five numbers of level `index` (1-based); beyond the last level they read 0.
LevelNumbers ReadLevel(const std::filesystem::path& file, std::int32_t index, FileSystem& fs = RealFileSystem());

// Appends one entry: name, numbers with the five-digit time, 12 spaces; CR LF after each.
void AppendLevel(const std::filesystem::path& file, const std::string& name, std::int32_t depth,
                 std::int32_t rows, std::int32_t cols, std::int32_t mines, std::int32_t time,
                 FileSystem& fs = RealFileSystem());

// Rewrites level `levelIndex`'s record time and holder in place (19 bytes), after
// checking that those bytes have the expected layout; nothing is written otherwise.
void SaveRecord(const std::filesystem::path& file, std::int32_t levelIndex, std::int32_t elapsedSeconds,
                const std::string& holder, FileSystem& fs = RealFileSystem());

}  // namespace brinova
