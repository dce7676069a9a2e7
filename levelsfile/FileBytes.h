// The bytes that shape the levels file: line ends, the end-of-text mark, an empty holder line.
#pragma once

#include "levelsfile/Cp1251.h"

#include <string>

namespace brinova::filebytes {

constexpr char CR = 13;
constexpr char LF = 10;
// Where the readers stop, as the classic text files did.
constexpr char CtrlZ = 26;
constexpr const char* LineEnd = "\r\n";

// The holder line of a level without a record: NameWidth spaces.
inline std::string emptyHolderLine() { return std::string(NameWidth, ' ') + LineEnd; }

}  // namespace brinova::filebytes
