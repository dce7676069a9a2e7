// The bytes that shape the levels file: line ends, the end-of-text mark, an empty holder line.
#pragma once

#include "levelsfile/Cp1251.h"

#include <cstddef>
#include <string>

namespace brinova::filebytes {

constexpr char CR = 13;
constexpr char LF = 10;
// Where the readers stop, as the classic text files did.
constexpr char CtrlZ = 26;
constexpr const char* LineEnd = "\r\n";

// The holder line of a level without a record: NameWidth spaces.
inline std::string emptyHolderLine() { return std::string(NameWidth, ' ') + LineEnd; }

// The most bytes one append writes: a line end the last line lacked, a name, a numbers
// line of five 32-bit numbers at their longest ("-2147483648") with the " 0" before
// the time, and a holder line, each with its line end.
constexpr std::size_t LongestNumber = 11;
constexpr std::size_t MaxAppendBytes = 2 + (NameWidth + 2) + (5 * LongestNumber + 4 + 2 + 2) + (NameWidth + 2);

}  // namespace brinova::filebytes
