// One unsure append at a time, kept for the run of the game.
#include "levelsfile/UnsureAppend.h"

#include <mutex>
#include <utility>

namespace brinova {

namespace {

struct Kept {
    std::mutex mutex;
    std::optional<UnsureAppend> append;
};

Kept& kept()
{
    static Kept k;
    return k;
}

}  // namespace

void rememberUnsureAppend(UnsureAppend append)
{
    std::lock_guard lock(kept().mutex);
    kept().append = std::move(append);
}

std::optional<UnsureAppend> takeUnsureAppend(const FileSystem& fs, const FileStamp& file)
{
    std::lock_guard lock(kept().mutex);
    if (!kept().append || kept().append->fs != &fs || !kept().append->stamp.sameFile(file))
        return std::nullopt;
    return std::exchange(kept().append, std::nullopt);
}

}  // namespace brinova
