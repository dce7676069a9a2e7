// The append whose outcome no call told: remembered, so the next append looks for it before it writes.
#pragma once

#include "levelsfile/OpenFile.h"

#include <optional>
#include <string>

namespace brinova {

struct UnsureAppend {
    const FileSystem* fs = nullptr;
    FileStamp stamp;  // of the file before the append: which file, and its length then
    std::string bytes;  // what was written at stamp.size: a line end the last line lacked, then the entry
};

void rememberUnsureAppend(UnsureAppend append);
// The append left unsure on this file through `fs`, forgotten as it is handed over.
std::optional<UnsureAppend> takeUnsureAppend(const FileSystem& fs, const FileStamp& file);

}  // namespace brinova
