// The levels file's error codes and the system error numbers they come from.
#pragma once

#include "levelsfile/LevelsFile.h"

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <string>

namespace brinova {

inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int FileAccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
// The record update found other bytes where a level's record should stand.
inline constexpr int DamagedRecord = 1000;
// The name leads to a pipe, a device, a folder or a socket, which the game neither reads nor writes.
inline constexpr int NotRegularFile = 1001;
// Another copy of the game held the file's lock for longer than it is waited for.
inline constexpr int FileBusy = 1002;
// Lines that end in LF alone or CR alone: the game reads such a file but never writes into it.
inline constexpr int ForeignLineEnds = 1003;
// A new level would stand where the readers would not see it as a level of its own.
inline constexpr int UnreadableAppend = 1004;
// The file or the played level's entry is no longer the one read when the level was loaded.
inline constexpr int LevelMoved = 1005;

// The error of a code, with the text of the error table ("I/O error N" for codes it lacks).
IoError ioErrorForCode(int code);
// The error the player sees for a failed system call.
IoError ioErrorFromErrno(int errorNumber);
IoError damagedRecordError(const std::filesystem::path& file, std::int32_t levelIndex);
IoError fileBusyError();
// "Invalid numeric input", with the level and the line (1-based, as an editor counts them) where it stands.
IoError numberError(std::int64_t level, std::int64_t line);
// `line` is the first line that does not end in CR LF; `loneLf` tells its ending.
IoError foreignLineEndsError(const std::filesystem::path& file, std::int64_t line, bool loneLf);
IoError ctrlZBeforeEndError(const std::filesystem::path& file, std::int64_t line);
IoError incompleteLastEntryError(const std::filesystem::path& file, std::int64_t line, std::int64_t lines);
// The notice of a file that ends in an append cut off by a crash, after `levelsBefore` whole levels.
std::string cutOffAppendText(const std::filesystem::path& file, std::size_t levelsBefore);
IoError fileReplacedError(const std::filesystem::path& file);
IoError levelChangedError(const std::filesystem::path& file, std::int32_t levelIndex);
// `mode` is st_mode of what the name leads to; the text says what kind of thing it is.
IoError notRegularFileError(const std::filesystem::path& file, unsigned mode);

}  // namespace brinova
