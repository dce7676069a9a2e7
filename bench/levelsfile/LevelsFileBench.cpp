// Benchmarks of the levels file over 100 MB files: NUL bytes, one endless line, each read by every routine start-up runs.
#include "levelsfile/LevelsFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace brinova {
namespace {

constexpr std::size_t FileBytes = 100u << 20;

// A 100 MB file made once per run in a temporary directory, removed at exit.
class HugeFile {
public:
    explicit HugeFile(char fill)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brinova-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern;
        std::ofstream out(path(), std::ios::binary);
        const std::string block(1u << 20, fill);
        for (std::size_t written = 0; written < FileBytes; written += block.size())
            out << block;
    }
    ~HugeFile() { std::filesystem::remove_all(m_dir); }
    std::filesystem::path path() const { return m_dir / "Levels.txt"; }

private:
    std::filesystem::path m_dir;
};

const HugeFile& nulBytes()
{
    static const HugeFile file('\0');
    return file;
}

const HugeFile& oneLongName()
{
    static const HugeFile file('x');
    return file;
}

void readAllAtStart(benchmark::State& state, const HugeFile& file)
{
    std::size_t names = 0;
    for (auto _ : state) {
        ReadLevelNames(file.path(), [&](const std::string& name) { names += name.size(); });
        ReadRecordRows(file.path(), [&](const RecordRow& row) { names += row.name.size(); });
        benchmark::DoNotOptimize(ReadLevel(file.path(), 2));
    }
    benchmark::DoNotOptimize(names);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 3 * FileBytes));
}

// The three reads of a start-up: the Levels submenu, the records table, level 2.
void BM_StartUpReadsOf100MbOfNulBytes(benchmark::State& state) { readAllAtStart(state, nulBytes()); }
BENCHMARK(BM_StartUpReadsOf100MbOfNulBytes)->Unit(benchmark::kMillisecond);

void BM_StartUpReadsOf100MbName(benchmark::State& state) { readAllAtStart(state, oneLongName()); }
BENCHMARK(BM_StartUpReadsOf100MbName)->Unit(benchmark::kMillisecond);

// Appending counts every line of the file in front of the new entry.
void BM_AppendTo100MbOfNulBytes(benchmark::State& state)
{
    const HugeFile file('\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(AppendLevel(file.path(), "Новый", 5, 8, 8, 30, NoRecordTime));
}
BENCHMARK(BM_AppendTo100MbOfNulBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brinova
