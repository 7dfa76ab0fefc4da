// A structure's overview of a folder of demo-sized result files (each the demo measurement:
// three cracks, 52 waveforms): listed, read, analysed with the checks and the intervals, and
// its rows kept, on every processor. A folder of 1,000 files must take no more than 2 s, and
// the memory beyond the rows must not grow with the number of files (peakRssMiB, the
// process's peak resident size after the run, stays level from 100 to 1,000 files).
#include "core/document/batch/batch_inputs.h"
#include "core/document/batch/structure_overview.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace crackdepth;
namespace fs = std::filesystem;

namespace {

const fs::path kExamples = CRACKDEPTH_EXAMPLES_DIR;

fs::path folderOf(std::size_t files) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("crackdepth-overview-bench-" + std::to_string(::getpid()) + "-" + std::to_string(files));
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        for (std::size_t k = 0; k < files; ++k) {
            fs::copy_file(kExamples / "DEMO.DPA",
                          folder / ("M" + std::to_string(10000 + k) + ".DPA"));
        }
    }
    return folder;
}

double peakResidentMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_StructureOverview(benchmark::State& state) {
    const auto files = static_cast<std::size_t>(state.range(0));
    const fs::path folder = folderOf(files);
    std::size_t rows = 0;
    for (auto _ : state) {
        std::string error;
        const auto inputs = batchInputs({folder.string()}, false, false, error);
        std::vector<OverviewRow> table;
        ReadStructureOverview(*inputs, 0, [&](std::size_t, OverviewFile&& file) {
            table.insert(table.end(), file.rows.begin(), file.rows.end());
            return true;
        });
        rows = table.size();
        benchmark::DoNotOptimize(table.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peakRssMiB"] = peakResidentMiB();
    state.counters["filesPerSecond"] = benchmark::Counter(
        static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(folder);
}
BENCHMARK(BM_StructureOverview)
    ->ArgName("files")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
