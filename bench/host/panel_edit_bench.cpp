// Orvane host benchmarks: one edit of a large panel.cfg through the writer (the file split,
// the edit made, the file joined, as the page's open document does), for a 133,000-line file
// of about 5 MB, by kind of edit; and a run of swaps, as adopt all makes them, of 10,000 and
// 100,000 gauge lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/panel/panel_config_edit.h"

namespace {

using namespace orvane::host;

constexpr int large_gauge_lines = 133000;

// [Window00] with a few settings and `large_gauge_lines` gauge lines, CRLF, then a second
// window: the shape of the largest files designers bring.
const std::string& large_panel() {
    static const std::string text = [] {
        std::string out = "[Window Titles]\r\nWindow00=Main\r\nWindow01=Radios\r\n\r\n"
                          "[Window00]\r\nfile=panel.bmp\r\nsize_mm=1280,960\r\n";
        for (int i = 0; i < large_gauge_lines; ++i)
            out += "gauge" + std::to_string(i) + "=Cessna!Gauge " + std::to_string(i % 97) + ", " +
                   std::to_string(i % 1200) + ", " + std::to_string(i % 900) + ", 64, 64\r\n";
        return out + "\r\n[Window01]\r\nsize_mm=300\r\ngauge00=Bendix!Radio, 0, 0, 300\r\n";
    }();
    return text;
}

void edit_once(benchmark::State& state, const PanelEdit& edit) {
    const std::string& bytes = large_panel();
    for (auto _ : state) {
        PanelText text = split_panel_text(bytes);
        benchmark::DoNotOptimize(apply_edit(text, edit));
        benchmark::DoNotOptimize(join_panel_text(text));
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_SplitAndJoin(benchmark::State& state) {
    const std::string& bytes = large_panel();
    for (auto _ : state) benchmark::DoNotOptimize(join_panel_text(split_panel_text(bytes)));
}
BENCHMARK(BM_SplitAndJoin)->Unit(benchmark::kMillisecond);

void BM_EditOfALargeFile(benchmark::State& state) {
    PanelEdit e;
    e.window = 0;
    e.key = "gauge66500";
    switch (state.range(0)) {
    case 0:
        state.SetLabel("place");
        e.at.x = 10;
        e.at.y = 20;
        break;
    case 1:
        state.SetLabel("window size_mm");
        e.kind = PanelEdit::Kind::window;
        e.setting = "size_mm";
        e.value = "1024,768";
        break;
    case 2:
        state.SetLabel("replace");
        e.kind = PanelEdit::Kind::replace;
        e.module = "Orvane";
        e.gauge = "Airspeed";
        break;
    case 3:
        state.SetLabel("move to another window");
        e.kind = PanelEdit::Kind::move;
        e.to = 1;
        break;
    case 4:
        state.SetLabel("shift two gauges");
        e.kind = PanelEdit::Kind::shift;
        e.keys = {"gauge10", "gauge132000"};
        e.arrange = {Arrange::Kind::shift, 5, 5};
        break;
    case 5:
        state.SetLabel("add under the next free number");
        e.kind = PanelEdit::Kind::add;
        e.module = "Orvane";
        e.gauge = "Clock";
        e.at.x = 10;
        e.at.y = 20;
        break;
    default:
        state.SetLabel("remove window00");
        e.kind = PanelEdit::Kind::remove_window;
        break;
    }
    edit_once(state, e);
}
BENCHMARK(BM_EditOfALargeFile)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Every gauge line of a window swapped for an Orvane gauge in one run, as adopt all does:
// the file split, the swaps made, the file joined.
void BM_SwapEveryGauge(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string bytes = "[Window00]\r\nsize_mm=1280,960\r\n";
    for (int i = 0; i < n; ++i)
        bytes += "gauge" + std::to_string(i) + "=Cessna!Airspeed, " + std::to_string(i % 1200) +
                 ", " + std::to_string(i % 900) + ", 64, 64\r\n";
    std::vector<PanelEdit> swaps(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        PanelEdit& e = swaps[static_cast<std::size_t>(i)];
        e.kind = PanelEdit::Kind::replace;
        e.key = "gauge" + std::to_string(i);
        e.module = "Orvane";
        e.gauge = "Airspeed";
    }
    for (auto _ : state) {
        PanelText text = split_panel_text(bytes);
        benchmark::DoNotOptimize(line_edits(text, swaps));
        benchmark::DoNotOptimize(join_panel_text(text));
    }
}
BENCHMARK(BM_SwapEveryGauge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
