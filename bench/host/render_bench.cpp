// Orvane host benchmarks: one frame of the whole panel (every gauge's cycle, then drawing at
// scale 1), and the drawing alone, on one core, against the simulator's 18 frames a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/drawing/render.h"
#include "host/loading/loading.h"

namespace {

using namespace orvane::host;

// Times the drawing of a whole panel at one airspeed, once with the gauges' evaluation inside the
// timed loop and once with it done beforehand, so the gap between the two results is roughly the
// cost of evaluation. Both benchmarks need the generated bitmaps folder and skip with an error
// without it. The simulator's rate is only reported beside the measured one and affects no timing.
constexpr double simulator_panel_fps = 18.0;

void BM_PanelFrame(benchmark::State& state) {
    if (!std::filesystem::is_directory(ORVANE_BENCH_BITMAPS_DIR)) {
        state.SkipWithError("no generated bitmaps: build the bitmaps target first");
        return;
    }
    auto module = load_linked_module(ORVANE_BENCH_BITMAPS_DIR);
    // The lambda holds module by reference, so module is declared first and destroyed after the
    // renderer.
    Renderer renderer([&module](UINT32 id) { return module->bitmap(id); });
    EvalRequest request;
    request.panel = true;
    request.steps.push_back({ScriptStep::set, VAR_AIRSPEED, 100.0, {}});
    for (auto _ : state) {
        // The same request runs on the same module in each iteration, so any state the module
        // keeps carries over between frames.
        const auto frames = run_eval(*module, request).gauges;
        cairo_surface_t* panel = renderer.render_panel(frames, {1.0, false});
        benchmark::DoNotOptimize(cairo_image_surface_get_data(panel));
        // Each frame's surface is released inside the loop, so its release is timed too and memory
        // does not grow with the iteration count.
        cairo_surface_destroy(panel);
    }
    // kIsRate divides the count by the elapsed time: 36 frames in 2 seconds report 18.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["gauges"] = static_cast<double>(module->gauges().size());
    state.counters["sim_fps"] = simulator_panel_fps;
}
BENCHMARK(BM_PanelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Drawing alone: the whole panel, placed once, drawn at scale 1.
void BM_PanelRender(benchmark::State& state) {
    if (!std::filesystem::is_directory(ORVANE_BENCH_BITMAPS_DIR)) {
        state.SkipWithError("no generated bitmaps: build the bitmaps target first");
        return;
    }
    auto module = load_linked_module(ORVANE_BENCH_BITMAPS_DIR);
    Renderer renderer([&module](UINT32 id) { return module->bitmap(id); });
    EvalRequest request;
    request.panel = true;
    request.steps.push_back({ScriptStep::set, VAR_AIRSPEED, 100.0, {}});
    // Evaluated once, outside the loop, so the timing below holds no gauge work.
    const auto frames = run_eval(*module, request).gauges;
    for (auto _ : state) {
        cairo_surface_t* panel = renderer.render_panel(frames, {1.0, false});
        benchmark::DoNotOptimize(cairo_image_surface_get_data(panel));
        cairo_surface_destroy(panel);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sim_fps"] = simulator_panel_fps;
}
BENCHMARK(BM_PanelRender)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
