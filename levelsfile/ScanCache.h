// The last pass over the levels file, kept while the file is known to be unchanged.
#pragma once

#include "levelsfile/FileSystem.h"
#include "levelsfile/LevelsScan.h"

#include <functional>
#include <memory>

namespace brinova {

// The scan of `file`: the kept one when the file is unchanged since it was made,
// otherwise a new pass. When the pass fails, `onFailure` is handed what was read
// before the failure, and the failure is passed on. Throws IoError.
std::shared_ptr<const LevelsScan> scanOf(OpenFile& file, FileSystem& fs,
                                         const std::function<void(const LevelsScan&)>& onFailure = {});

// After the game itself wrote into the file it holds locked, stamped `before` until
// then: a kept scan of it is changed by `change` and stamped `after`, so the next
// routine need not read the file again. Does nothing if no scan of it is kept.
void updateKeptScan(const FileStamp& before, const FileStamp& after, const std::function<void(LevelsScan&)>& change);

// Forgets the kept scan, as a new run of the game starts without one.
void forgetKeptScan();

}  // namespace brinova
