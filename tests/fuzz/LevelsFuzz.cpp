// Fuzz target: the levels-file readers and the record update's layout check, over any bytes.
#include "levels/file/LevelsFile.h"
#include "tests/fuzz/MemoryFileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace brinova;
using brinova::fuzz::MemoryFileSystem;

namespace {

// A broken promise is a fault: abort so the fuzzer keeps the input.
void require(bool condition)
{
    if (!condition) std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the level and the time, so every path gets explored.
    const std::int32_t level = size > 0 ? data[0] % 8 + 1 : 1;
    const std::int32_t seconds = size > 1 ? data[1] * 7 : 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = LevelsFileName;

    MemoryFileSystem fs(bytes);
    try {
        ReadLevelNames(file, [](const std::string&) {}, fs);
    } catch (const IoError&) {
    }
    try {
        ReadRecordRows(file, [](const RecordRow&) {}, fs);
    } catch (const IoError&) {
    }
    try {
        ReadLevel(file, level, fs);
    } catch (const IoError&) {
    }
    require(fs.bytes() == bytes);  // readers never write
    require(fs.openFiles() == 0);  // and always close

    try {
        SaveRecord(file, level, seconds, "Fuzz", fs);
        // Success: same length, and only a time, CR LF and a holder changed, in one window.
        const std::string& after = fs.bytes();
        require(after.size() == bytes.size());
        std::size_t first = 0;
        while (first < after.size() && after[first] == bytes[first]) ++first;
        std::size_t last = after.size();
        while (last > first && after[last - 1] == bytes[last - 1]) --last;
        require(last - first <= 19);
        // The bytes that changed lie inside one written record: five digits, CR LF, the holder.
        bool written = last == first;
        for (std::size_t p = last >= 19 ? last - 19 : 0; !written && p <= first && p + 19 <= after.size(); ++p) {
            bool digits = true;
            for (std::size_t i = p; i < p + 5; ++i) digits = digits && isDigit(after[i]);
            written = digits && after.compare(p + 5, 14, "\r\nFuzz        ") == 0;
        }
        require(written);
    } catch (const IoError&) {
        require(fs.bytes() == bytes);  // a refused update changes nothing
    }
    require(fs.openFiles() == 0);
    return 0;
}
