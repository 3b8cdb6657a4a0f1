// One panel cycle of every gauge of the table: service 6, then each element's value callbacks.
#include <benchmark/benchmark.h>

#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "frame/service_table.h"

namespace {

// A host that answers every lookup with a changing value and ignores the rest.
double next_value = 0.0;
// Every lookup within one pass gets the same number, since BM_PanelCycle raises next_value only at
// the start of a pass.
void FSAPI bench_lookup_var(MODULE_VAR* var) { var->var_value.n = next_value; }
UINT32 FSAPI bench_key_event(UINT32, UINT32) { return 0; }
UINT32 FSAPI bench_element(ELEMENT_HEADER*) { return 0; }
UINT32 FSAPI bench_element_value(ELEMENT_HEADER*, UINT32) { return 0; }
struct BenchUnserved {
    static void called(UINT32 /*offset*/) {}
};
// Starts from the answering table and then overwrites single entries, so the assignments have to
// come after that call.
PANELS bench_table() {
    PANELS table = answering_service_table<BenchUnserved>();
    table.lookup_var = bench_lookup_var;
    table.trigger_key_event = bench_key_event;
    table.element_list_query = bench_element;
    table.element_list_install = bench_element_value;
    table.element_list_initialize = bench_element;
    table.element_list_update = bench_element;
    table.element_list_generate = bench_element_value;
    table.element_list_draw = bench_element;
    table.element_list_plot = bench_element;
    table.element_list_kill = bench_element;
    return table;
}
// Kept at namespace scope because BM_PanelCycle stores its address in ImportTable, which outlives
// the function's run.
PANELS bench_panels = bench_table();

// Calls the value callbacks an element of any kind names; returns their sum.
double run_callbacks(ELEMENT_HEADER* e) {
    // The type tag decides the cast, so each case must name the structure that belongs to its tag.
    // A null callback adds 0.0.
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
        return n->update_cb ? n->update_cb(n) : 0.0;
    }
    case ELEMENT_TYPE_SLIDER: {
        auto* s = reinterpret_cast<ELEMENT_SLIDER*>(e);
        return (s->update_x ? s->update_x(s) : 0.0) + (s->update_y ? s->update_y(s) : 0.0);
    }
    case ELEMENT_TYPE_ICON: {
        auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
        return i->update_cb ? i->update_cb(i) : 0.0;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
        return (m->update_x ? m->update_x(m) : 0.0) + (m->update_y ? m->update_y(m) : 0.0);
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* s = reinterpret_cast<ELEMENT_SPRITE*>(e);
        return (s->update_x ? s->update_x(s) : 0.0) + (s->update_y ? s->update_y(s) : 0.0) +
               (s->update_0 ? s->update_0(s) : 0.0);
    }
    default:
        return 0.0;
    }
}

void BM_PanelCycle(benchmark::State& state) {
    // Set before the loop, so it is in place for the first gauge callback and is not timed.
    ImportTable.PANELSentry.fnptr = &bench_panels;
    std::size_t gauges = 0;
    for (auto _ : state) {
        // Never reset: the first pass sees 1.0, the next 2.0, and a repeated run of the benchmark
        // carries on from there.
        next_value += 1.0;
        for (GAUGEHDR* g : Linkage.gauge_header_ptr) {
            if (g == nullptr) continue; // the closing entry
            g->gauge_callback(g, PANEL_SERVICE_PRE_UPDATE, 0);
            // Walks the first element list by rising index until chain_element returns null, after
            // the gauge has had its pre-update call.
            for (UINT32 d = 0; ELEMENT_HEADER* e = chain_element(g->elements_list[0], d); ++d) {
                // Keeps the compiler from discarding the otherwise unused sum.
                benchmark::DoNotOptimize(run_callbacks(e));
            }
        }
    }
    // Counted outside the timed loop; a null entry adds 0.
    for (GAUGEHDR* g : Linkage.gauge_header_ptr) gauges += g != nullptr;
    state.counters["gauges"] = static_cast<double>(gauges);
}
BENCHMARK(BM_PanelCycle);

} // namespace

BENCHMARK_MAIN();
