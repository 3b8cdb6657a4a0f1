// Orvane host benchmarks: a gauge module file's records read from its bytes (host/modfile),
// as the page and the panel preview read each module of an aircraft's folder: the built
// Orvane.gau (1.7 MB, 18 gauges) and the other maker's two modules, each file already in
// memory. A file that is not there is reported, not timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/modfile/records.h"

#ifndef ORVANE_BENCH_WIN32_DIR
#define ORVANE_BENCH_WIN32_DIR ""
#endif
#ifndef ORVANE_BENCH_REAL_MODULES_DIR
#define ORVANE_BENCH_REAL_MODULES_DIR ""
#endif

namespace {

namespace fs = std::filesystem;

fs::path folder(const char* variable, const char* configured) {
    if (const char* env = std::getenv(variable); env != nullptr && *env != '\0') return env;
    return configured;
}

void read_file(benchmark::State& state, const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.empty()) {
        state.SkipWithError(("no module at " + path.string()).c_str());
        return;
    }
    for (auto _ : state) {
        auto r = orvane::modfile::read_module_records(bytes);
        benchmark::DoNotOptimize(r);
        if (!r.records) state.SkipWithError(r.error.c_str());
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_ReadOrvaneGau(benchmark::State& state) {
    read_file(state, folder("ORVANE_WIN32_DIR", ORVANE_BENCH_WIN32_DIR) / "Orvane.gau");
}

void BM_ReadRealModule2005(benchmark::State& state) {
    read_file(state,
              folder("ORVANE_REAL_MODULES", ORVANE_BENCH_REAL_MODULES_DIR) / "dsd_xml_sound3.gau");
}

void BM_ReadRealModule2014(benchmark::State& state) {
    read_file(state, folder("ORVANE_REAL_MODULES", ORVANE_BENCH_REAL_MODULES_DIR) /
                         "dsd_fsx_xml_sound.gau");
}

BENCHMARK(BM_ReadOrvaneGau)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRealModule2005)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRealModule2014)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
