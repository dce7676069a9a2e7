// Benchmarks of the levels file against its size: start-up's reads, a record saved and a level added, up to a sparse 4.3 GB.
#include "levelsfile/LevelsFile.h"
#include "levelsfile/ScanCache.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace brinova {
namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
// Past 4 GiB, where a 32-bit length or position would have wrapped.
constexpr std::int64_t SparseSize = 4300 * MiB;

const std::string Start = "L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 10 09999\r\n            \r\nL3\r\n3 3 3 1 09999\r\n";
const std::string Last = "\r\nLast\r\n3 4 4 2 99999\r\n            \r\n";

// A levels file of about `size` bytes: two levels, a third whose holder line takes up
// the bulk (bytes of data, or a hole never written), and a last level after it.
class SizedFile {
public:
    SizedFile(std::int64_t size, bool sparse)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brinova-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern;
        const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            std::abort();
        bool ok = ::write(fd, Start.data(), Start.size()) == static_cast<ssize_t>(Start.size());
        const std::int64_t bulk = size - static_cast<std::int64_t>(Start.size() + Last.size());
        if (sparse) {
            ok = ok && ::pwrite(fd, Last.data(), Last.size(), static_cast<off_t>(Start.size() + bulk)) > 0;
        } else {
            const std::string block(static_cast<std::size_t>(std::min(bulk, MiB)), 'x');
            for (std::int64_t written = 0; ok && written < bulk; written += static_cast<std::int64_t>(block.size()))
                ok = ::write(fd, block.data(), static_cast<std::size_t>(std::min<std::int64_t>(bulk - written, MiB)))
                   > 0;
            ok = ok && ::write(fd, Last.data(), Last.size()) == static_cast<ssize_t>(Last.size());
        }
        if (!ok || ::close(fd) != 0)
            std::abort();
        // A file written a moment ago is read afresh by every routine, in case a
        // second write within the same clock tick went unseen; a player's file is older.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~SizedFile() { std::filesystem::remove_all(m_dir); }
    std::filesystem::path path() const { return m_dir / "Levels.txt"; }

private:
    std::filesystem::path m_dir;
};

std::int64_t sizeOf(const benchmark::State& state) { return state.range(0); }
bool sparse(const benchmark::State& state) { return state.range(1) != 0; }

// What start-up reads: the Levels submenu, level 2 and the records table, in a run
// that has read nothing before.
void startUp(const std::filesystem::path& file)
{
    forgetKeptScan();
    std::size_t names = 0;
    ReadLevelNames(file, [&](const std::string& name) { names += name.size(); });
    benchmark::DoNotOptimize(ReadLevel(file, 2));
    ReadRecordRows(file, [&](const RecordRow& row) { names += row.name.size(); });
    benchmark::DoNotOptimize(names);
}

void BM_StartUp(benchmark::State& state)
{
    const SizedFile file(sizeOf(state), sparse(state));
    for (auto _ : state)
        startUp(file.path());
    state.SetComplexityN(sizeOf(state));
    state.SetBytesProcessed(state.iterations() * sizeOf(state));
}
// Files of data grow start-up in proportion; a sparse one costs no more than its data.
BENCHMARK(BM_StartUp)
    ->Args({KiB, 0})
    ->Args({10 * MiB, 0})
    ->Args({100 * MiB, 0})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Name("BM_StartUpSparse")->Args({SparseSize, 1})->Unit(benchmark::kMillisecond);

// A record saved in the level after the bulk, as the game saves it after a start-up:
// where the level stands is known, and nothing before it is read again.
void BM_SaveRecord(benchmark::State& state)
{
    const SizedFile file(sizeOf(state), sparse(state));
    startUp(file.path());
    LevelPlace played;
    ReadLevel(file.path(), 4, played);
    std::int32_t seconds = 99999;
    for (auto _ : state) {
        const RecordSave saved = SaveRecord(file.path(), played, --seconds, "Ann");
        if (!saved.saved)
            state.SkipWithError("the record was not written");
    }
    state.SetComplexityN(sizeOf(state));
}
BENCHMARK(BM_SaveRecord)
    ->Args({KiB, 0})
    ->Args({100 * MiB, 0})
    ->Args({SparseSize, 1})
    ->Iterations(200)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);

// A level added after a start-up: the file's ending is known, nothing is read again.
void BM_AppendLevel(benchmark::State& state)
{
    const SizedFile file(sizeOf(state), sparse(state));
    startUp(file.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(AppendLevel(file.path(), "Новый", 5, 8, 8, 30, NoRecordTime));
    state.SetComplexityN(sizeOf(state));
}
BENCHMARK(BM_AppendLevel)
    ->Args({KiB, 0})
    ->Args({100 * MiB, 0})
    ->Args({SparseSize, 1})
    ->Iterations(200)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);

// A level switched to after a start-up: its numbers are read where they stand.
void BM_SwitchToTheLastLevel(benchmark::State& state)
{
    const SizedFile file(sizeOf(state), sparse(state));
    startUp(file.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLevel(file.path(), 4));
    state.SetComplexityN(sizeOf(state));
}
BENCHMARK(BM_SwitchToTheLastLevel)
    ->Args({KiB, 0})
    ->Args({100 * MiB, 0})
    ->Args({SparseSize, 1})
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brinova
