// The levels file's error codes and the system error numbers they come from.
#pragma once

#include "levelsfile/LevelsFile.h"

#include <cstdint>
#include <filesystem>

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

// The error of a code, with the text of the error table ("I/O error N" for codes it lacks).
IoError ioErrorForCode(int code);
// The error the player sees for a failed system call.
IoError ioErrorFromErrno(int errorNumber);
IoError damagedRecordError(const std::filesystem::path& file, std::int32_t levelIndex);
// `mode` is st_mode of what the name leads to; the text says what kind of thing it is.
IoError notRegularFileError(const std::filesystem::path& file, unsigned mode);

}  // namespace brinova
