// Fuzz target: the levels-file readers, the record update's layout check and appending, over any bytes.
#include "levelsfile/FileBytes.h"
#include "levelsfile/IoErrors.h"
#include "levelsfile/LevelsFile.h"
#include "tests/fuzz/MemoryFileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace brinova;
using brinova::fuzz::MemoryFileSystem;

namespace {

// A broken promise is a fault: abort so the fuzzer keeps the input.
void require(bool condition)
{
    if (!condition) std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> namesOf(MemoryFileSystem& fs)
{
    std::vector<std::string> names;
    ReadLevelNames(LevelsFileName, [&](const std::string& name) { names.push_back(name); }, fs);
    return names;
}

// Appending either writes nothing and says why, or adds the new level after every byte
// there was (and a line end the last line lacked) but a torn append's, at the number it
// returns, every earlier name read as before.
void checkAppend(const std::string& bytes)
{
    MemoryFileSystem fs(bytes);
    const std::vector<std::string> before = namesOf(fs);
    std::int32_t added = 0;
    try {
        added = AppendLevel(LevelsFileName, "Fuzz", 5, 8, 8, 30, NoRecordTime, fs);
    } catch (const IoError&) {
        require(fs.bytes() == bytes);
        require(fs.openFiles() == 0);
        return;
    }
    require(fs.openFiles() == 0);
    const std::string& after = fs.bytes();
    const std::string entry = "Fuzz\r\n5 8 8 30 09999\r\n            \r\n";
    require(after.ends_with(entry));
    // Every byte stays but a torn append's: a short tail ending in NUL, which the new entry replaces.
    std::size_t kept = 0;
    while (kept < bytes.size() && kept < after.size() && bytes[kept] == after[kept]) ++kept;
    const bool allKept = after.compare(0, bytes.size(), bytes) == 0;
    if (allKept)
        kept = bytes.size();
    else
        require(bytes.back() == '\0' && bytes.size() - kept <= filebytes::MaxAppendBytes);
    const std::size_t textEnd = std::min(kept, after.size() - entry.size());
    const std::string between = after.substr(textEnd, after.size() - textEnd - entry.size());
    require(between.empty() || between == "\r\n");
    require(bytes.find('\x1A') == std::string::npos);

    std::vector<std::string> expected = before;
    expected.push_back("Fuzz");
    require(namesOf(fs) == expected);
    require(added == static_cast<std::int32_t>(expected.size()));
    const LevelNumbers numbers = ReadLevel(LevelsFileName, added, fs);
    require(numbers.Depth == 5 && numbers.Rows == 8 && numbers.Cols == 8 && numbers.MineCount == 30
            && numbers.RecordTime == NoRecordTime);
}

// What the records' reader yields: every row, then the error's code (0 for none).
struct Rows {
    std::vector<RecordRow> rows;
    int error = 0;
};

template <typename Read>
Rows rowsBy(MemoryFileSystem& fs, Read read)
{
    Rows result;
    try {
        read(LevelsFileName, [&](const RecordRow& row) { result.rows.push_back(row); }, fs);
    } catch (const IoError& e) {
        result.error = e.code();
    }
    return result;
}

// The one pass finds the rows that reading line after line finds, and fails where it fails.
void checkRows(const std::string& bytes)
{
    MemoryFileSystem fs(bytes);
    const Rows fast = rowsBy(fs, [](auto&&... a) { ReadRecordRows(a...); });
    const Rows slow = rowsBy(fs, [](auto&&... a) { ReadRecordRowsLineByLine(a...); });
    require(fast.rows.size() == slow.rows.size());
    for (std::size_t i = 0; i < fast.rows.size(); ++i)
        require(fast.rows[i].name == slow.rows[i].name && fast.rows[i].recordTime == slow.rows[i].recordTime
                && fast.rows[i].holder == slow.rows[i].holder);
    // A file whose lines end otherwise says so instead of naming the number.
    require(fast.error == slow.error || (fast.error == ForeignLineEnds && slow.error == InvalidNumericInput));
}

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
        const RecordSave result = SaveRecord(file, level, seconds, "Fuzz", fs);
        // A record is written only when it beats the stored one, and the answer says what the file holds.
        require(result.holder.size() >= NameWidth);
        if (result.saved) {
            require(result.recordTime == seconds && result.holder == "Fuzz        ");
        } else {
            require(result.recordTime <= seconds);
            require(fs.bytes() == bytes);
        }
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

    checkRows(bytes);
    checkAppend(bytes);
    return 0;
}
