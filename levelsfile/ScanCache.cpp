// Keeping the last scan: trusted only when the file's timestamps lie clearly before the pass.
#include "levelsfile/ScanCache.h"

#include <ctime>
#include <mutex>

namespace brinova {

namespace {

// Timestamps are written at the kernel's clock tick, not to the nanosecond: a write
// within a tick of the pass could leave the stamp as it was. A file last written
// less than this before the pass is read again next time.
constexpr long BlurNanoseconds = 50'000'000;

struct Kept {
    std::mutex mutex;
    std::shared_ptr<const LevelsScan> scan;
    const FileSystem* fs = nullptr;
};

Kept& kept()
{
    static Kept k;
    return k;
}

bool clearlyBefore(const struct timespec& stamp, const struct timespec& pass)
{
    const long double gap = static_cast<long double>(pass.tv_sec - stamp.tv_sec) * 1e9L
                          + static_cast<long double>(pass.tv_nsec - stamp.tv_nsec);
    return gap > BlurNanoseconds;
}

}  // namespace

std::shared_ptr<const LevelsScan> scanOf(OpenFile& file, FileSystem& fs,
                                         const std::function<void(const LevelsScan&)>& onFailure)
{
    const FileStamp now = file.stamp();
    {
        std::lock_guard lock(kept().mutex);
        if (kept().scan && kept().fs == &fs && kept().scan->stamp == now)
            return kept().scan;
    }
    struct timespec pass {};
    clock_gettime(CLOCK_REALTIME, &pass);
    auto scan = std::make_shared<LevelsScan>();
    try {
        scanLevels(file, *scan);
    } catch (...) {
        if (onFailure)
            onFailure(*scan);
        throw;
    }
    std::lock_guard lock(kept().mutex);
    if (clearlyBefore(scan->stamp.modified, pass) && clearlyBefore(scan->stamp.changed, pass)) {
        kept().scan = scan;
        kept().fs = &fs;
    } else if (kept().fs == &fs) {
        kept().scan.reset();
    }
    return scan;
}

void updateKeptScan(const FileStamp& before, const FileStamp& after, const std::function<void(LevelsScan&)>& change)
{
    std::lock_guard lock(kept().mutex);
    if (!kept().scan || !(kept().scan->stamp == before))
        return;
    auto updated = std::make_shared<LevelsScan>(*kept().scan);
    change(*updated);
    updated->stamp = after;
    kept().scan = std::move(updated);
}

void forgetKeptScan()
{
    std::lock_guard lock(kept().mutex);
    kept().scan.reset();
    kept().fs = nullptr;
}

}  // namespace brinova
