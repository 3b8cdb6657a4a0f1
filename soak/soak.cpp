// Orvane soak: the real Orvane.gau loaded and freed many times in one process, then run
// through many panel cycles of every gauge in its table with a random flight state and
// random clicks on every click area, while the process's memory is watched.
//
// USAGE
//   orvane_soak <Orvane.gau> [loads] [cycles] [seed]     (defaults 1000, 100000, 1)
//   Prints the figures: loads, cycles, calls, memory (private bytes and working set) at
//   start, after warm-up and at the end, and the time taken. Exits 1 if a load fails,
//   the library stays mapped after its last free, a finite flight state gives a
//   non-finite value, a routine breaks its contract, or memory grows after warm-up.
#include "frame/gauge_table.h"
#include "soak_host.h"

#define NOMINMAX
#include <windows.h>
#undef KEY_EVENT
#include <psapi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Memory may move by this much after warm-up (allocator granules); more is growth.
constexpr SIZE_T allowed_growth_bytes = 64 * 1024;
constexpr UINT32 longest_chain = 16;
constexpr UINT32 longest_mouse_list = 64;

// The library as loaded, with its two exports.
struct LOADED {
    HMODULE handle;
    IMPORT_TABLE* import_table;
    MODULE_LINKAGE* linkage;
};

// What the soak saw.
struct TALLY {
    unsigned long long cycles;    // gauge cycles: one gauge, pre-update to draw
    unsigned long long callbacks; // value callbacks called
    unsigned long long clicks;    // mouse routines called
    unsigned long long tooltips;  // tooltip argument routines called
    unsigned long long faults;    // contract breaks seen
};

TALLY tally = {};

// Memory of this process, in bytes.
struct MEMORY {
    SIZE_T private_bytes;
    SIZE_T working_set;
};

// Committed private memory, summed over the address space: the loader's and the heap's
// pages (Wine leaves the process counters' PrivateUsage at 0, so it is counted here).
SIZE_T committed_private_bytes() {
    SIZE_T total = 0;
    const char* address = nullptr;
    MEMORY_BASIC_INFORMATION region;
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
    return total;
}

MEMORY memory_now() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {committed_private_bytes(), counters.WorkingSetSize};
}

double seconds_now() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A small, fixed-seed generator: the same seed gives the same soak.
UINT32 random_state = 1;
UINT32 next_random() {
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return random_state;
}
double uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(next_random()) / 4294967295.0);
}

void fault(const char* what, const char* gauge, UINT32 depth) {
    ++tally.faults;
    if (tally.faults <= 20) std::printf("soak: FAULT %s (%s, depth %u)\n", what, gauge, depth);
}

template <typename RECORD> RECORD* data_export(HMODULE handle, const char* name) {
    FARPROC address = GetProcAddress(handle, name);
    RECORD* record = nullptr;
    static_assert(sizeof address == sizeof record);
    std::memcpy(&record, &address, sizeof record);
    return record;
}

bool load(const char* path, LOADED& loaded) {
    loaded.handle = LoadLibraryA(path);
    if (loaded.handle == nullptr) {
        std::printf("soak: LoadLibrary(%s) failed, error %lu\n", path, GetLastError());
        return false;
    }
    loaded.import_table = data_export<IMPORT_TABLE>(loaded.handle, "ImportTable");
    loaded.linkage = data_export<MODULE_LINKAGE>(loaded.handle, "Linkage");
    if (loaded.import_table == nullptr || loaded.linkage == nullptr) {
        std::printf("soak: %s lacks ImportTable or Linkage\n", path);
        return false;
    }
    loaded.import_table->PANELSentry.fnptr = &soak_panels;
    return true;
}

// ---------------------------------------------------------------------------
// The flight state
// ---------------------------------------------------------------------------

// A tokens and its plausible range.
struct RANGE {
    UINT32 token;
    double lo, hi;
};

// Every FLOAT64 token an instrument reads, over what a flight can give and a little beyond
// each dial. ORDER: variables.def.
constexpr RANGE flight_ranges[] = {
#define ORVANE_FLIGHT_RANGE(ID, low, high) {VAR_##ID, low, high},
#include "frame/variables.def"
};

// The variables random_flight_state sets by rules of their own.
constexpr UINT32 set_by_hand[] = {VAR_PANEL_LIGHTS, VAR_VOR1_OBS, VAR_KOHLSMAN, VAR_VOR1_TOFROM};

// Whether the soak sets `token`, from a range or by hand, once.
constexpr bool set_once(UINT32 token) {
    int times = 0;
    for (const RANGE& range : flight_ranges) times += range.token == token;
    for (UINT32 hand : set_by_hand) times += hand == token;
    return times == 1;
}

constexpr bool every_variable_set_once() {
    const UINT32 tokens[] = {
#define ORVANE_VARIABLE(token, ID, name, unit, preview) VAR_##ID,
#include "frame/variables.def"
    };
    for (UINT32 token : tokens)
        if (!set_once(token)) return false;
    return sizeof flight_ranges / sizeof flight_ranges[0] +
               sizeof set_by_hand / sizeof set_by_hand[0] ==
           sizeof tokens / sizeof tokens[0];
}
static_assert(every_variable_set_once(),
              "every variable of frame/variables.def needs one ORVANE_FLIGHT_RANGE row there, "
              "or a rule of its own in random_flight_state");

const double hostile[] = {NAN, -NAN, INFINITY, -INFINITY, 1e308, -1e308, 0.0, -0.0};

// A random flight state; one cycle in 64 also puts a hostile value on one variable.
// Returns whether the state is finite.
bool random_flight_state() {
    for (const RANGE& range : flight_ranges)
        soak_state_set(range.token, uniform(range.lo, range.hi));
    soak_state_set(VAR_PANEL_LIGHTS, (next_random() & 1) != 0 ? 1.0 : 0.0);
    soak_state_set(VAR_VOR1_OBS, uniform(0.0, 360.0));
    if ((next_random() & 7) == 0) soak_state_set(VAR_KOHLSMAN, uniform(27.9, 32.1));
    const UINT32 tofrom_choice = next_random() & 3;
    soak_tofrom_set(tofrom_choice < 3 ? tofrom_choice : next_random());
    if ((next_random() & 63) != 0) return true;
    const RANGE& victim =
        flight_ranges[next_random() % (sizeof flight_ranges / sizeof flight_ranges[0])];
    const double value = hostile[next_random() % (sizeof hostile / sizeof hostile[0])];
    soak_state_set(victim.token, value);
    return std::isfinite(value);
}

// ---------------------------------------------------------------------------
// One panel cycle of one gauge
// ---------------------------------------------------------------------------

// The host refreshes an element's own variable before it calls the element's callbacks.
void refresh(MODULE_VAR& var) {
    if (var.id == VAR_NONE) return;
    soak_panels.lookup_var(&var);
}

template <typename RECORD, typename ROUTINE>
void value(RECORD* element, ROUTINE callback, bool finite, const char* gauge, UINT32 depth) {
    if (callback == nullptr) return;
    ++tally.callbacks;
    const double got = callback(element);
    if (finite && !std::isfinite(got))
        fault("a finite state gave a non-finite value", gauge, depth);
}

void element_values(ELEMENT_HEADER* e, bool finite, const char* gauge, UINT32 depth) {
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        auto* needle = reinterpret_cast<ELEMENT_NEEDLE*>(e);
        refresh(needle->source_var);
        value(needle, needle->update_cb, finite, gauge, depth);
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        auto* slider = reinterpret_cast<ELEMENT_SLIDER*>(e);
        refresh(slider->source_var_x);
        refresh(slider->source_var_y);
        value(slider, slider->update_x, finite, gauge, depth);
        value(slider, slider->update_y, finite, gauge, depth);
        break;
    }
    case ELEMENT_TYPE_ICON: {
        auto* icon = reinterpret_cast<ELEMENT_ICON*>(e);
        refresh(icon->source_var);
        value(icon, icon->update_cb, finite, gauge, depth);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* moving = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
        refresh(moving->source_var_x);
        refresh(moving->source_var_y);
        value(moving, moving->update_x, finite, gauge, depth);
        value(moving, moving->update_y, finite, gauge, depth);
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* sprite = reinterpret_cast<ELEMENT_SPRITE*>(e);
        refresh(sprite->source_var_x);
        refresh(sprite->source_var_y);
        refresh(sprite->source_var_0);
        value(sprite, sprite->update_x, finite, gauge, depth);
        value(sprite, sprite->update_y, finite, gauge, depth);
        value(sprite, sprite->update_0, finite, gauge, depth);
        break;
    }
    default:
        break;
    }
}

// Clicks on a random child of the gauge's mouse list, at a random point inside it, and
// asks every tooltip argument for its value.
void mouse(GAUGEHDR* gauge, bool click) {
    const MOUSERECT* children[longest_mouse_list];
    UINT32 child_count = 0;
    UINT32 index = 0;
    for (const MOUSERECT* rect = gauge->mouse_rect; rect != nullptr; ++rect, ++index) {
        if (rect->rect_type == MOUSE_RECT_EOL) break;
        if (index >= longest_mouse_list) {
            fault("a mouse list without its end", gauge->gauge_name, index);
            break;
        }
        if (rect->rect_type == MOUSE_RECT_CHILD && rect->routine.function != nullptr)
            children[child_count++] = rect;
        if (rect->rect_type == MOUSE_RECT_USER && rect->help_id == 0 && rect->event_id > 0 &&
            rect->data.arguments != nullptr) {
            for (UINT32 i = 0; i < rect->event_id && i < 8; ++i) {
                MOUSE_ARG& argument = rect->data.arguments[i];
                if (argument.callback == nullptr) continue;
                ++tally.tooltips;
                soak_panels.lookup_var(&argument.source_var);
                (void)argument.callback(argument.source_var.var_value.n * argument.scale,
                                        argument.source_var.id, rect->routine.tooltip,
                                        &argument.source_var, gauge);
            }
        }
    }
    if (!click || child_count == 0) return;
    const MOUSERECT* child = children[next_random() % child_count];
    PIXPOINT point = {
        child->relative_box.x +
            static_cast<SINT32>(next_random() % static_cast<UINT32>(child->relative_box.w > 0
                                                                        ? child->relative_box.w
                                                                        : 1)),
        child->relative_box.y +
            static_cast<SINT32>(next_random() % static_cast<UINT32>(child->relative_box.h > 0
                                                                        ? child->relative_box.h
                                                                        : 1)),
    };
    ++tally.clicks;
    const unsigned long long lookups_before = soak_counts().lookups;
    if (child->routine.function(&point, child->mouse_flags) != 0)
        fault("a mouse routine returned non-zero", gauge->gauge_name, 0);
    if (soak_counts().lookups != lookups_before)
        fault("a mouse routine looked up a variable", gauge->gauge_name, 0);
}

void gauge_cycle(GAUGEHDR* gauge, bool finite) {
    ++tally.cycles;
    // Now and then a service the gauges ignore, as the host sends them all.
    if ((next_random() & 15) == 0)
        gauge->gauge_callback(gauge, static_cast<SINT32>(next_random() % 14), next_random());
    gauge->gauge_callback(gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    gauge->update_routine();
    UINT32 depth = 0;
    for (ELEMENT_HEADER* e = gauge->elements_list[0]; e != nullptr; ++depth) {
        if (depth >= longest_chain) {
            fault("an element chain without its end", gauge->gauge_name, depth);
            break;
        }
        if ((e->image_flags & ~UINT32{IMAGE_BRIGHT}) != IMAGE_FLAGS_AS_LOADED)
            fault("image flags beyond the bright flag changed", gauge->gauge_name, depth);
        element_values(e, finite, gauge->gauge_name, depth);
        e = e->next_element != nullptr ? e->next_element[0] : nullptr;
    }
    mouse(gauge, (next_random() & 3) == 0);
    gauge->draw_routine();
}

// One panel cycle: every gauge of the table, in table order.
void panel_cycle(const LOADED& loaded) {
    const bool finite = random_flight_state();
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        GAUGEHDR* gauge = loaded.linkage->gauge_header_ptr[slot];
        if (gauge != nullptr) gauge_cycle(gauge, finite);
    }
}

void print_memory(const char* when, MEMORY memory) {
    std::printf("soak:   %-22s private %8.1f KiB, working set %8.1f KiB\n", when,
                static_cast<double>(memory.private_bytes) / 1024.0,
                static_cast<double>(memory.working_set) / 1024.0);
}

// Growth after warm-up beyond the allocator's granule is a leak.
bool no_growth(const char* what, MEMORY warm, MEMORY end) {
    const bool grew = end.private_bytes > warm.private_bytes + allowed_growth_bytes ||
                      end.working_set > warm.working_set + allowed_growth_bytes;
    const long long private_delta =
        static_cast<long long>(end.private_bytes) - static_cast<long long>(warm.private_bytes);
    const long long working_delta =
        static_cast<long long>(end.working_set) - static_cast<long long>(warm.working_set);
    std::printf("soak:   %s after warm-up: private bytes moved by %lld, working set by %lld (%s)\n",
                what, private_delta, working_delta, grew ? "GROWTH" : "flat");
    return !grew;
}

unsigned long parse_count(const char* text, unsigned long fallback) {
    if (text == nullptr) return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0') {
        std::printf("soak: '%s' is not a whole number\n", text);
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::printf("usage: orvane_soak <Orvane.gau> [loads] [cycles] [seed]\n");
        return 2;
    }
    const char* path = argv[1];
    const unsigned long loads = parse_count(argc > 2 ? argv[2] : nullptr, 1000);
    const unsigned long cycles = parse_count(argc > 3 ? argv[3] : nullptr, 100000);
    random_state = static_cast<UINT32>(parse_count(argc > 4 ? argv[4] : nullptr, 1));
    if (random_state == 0) random_state = 1;
    bool ok = true;

    // Loads: each load runs one panel cycle, then frees the library entirely.
    const MEMORY load_start = memory_now();
    const unsigned long load_warm_up = loads / 10;
    MEMORY load_warm = load_start;
    const double load_began = seconds_now();
    for (unsigned long i = 0; i < loads; ++i) {
        if (i == load_warm_up) load_warm = memory_now();
        LOADED loaded = {};
        if (!load(path, loaded)) return 1;
        panel_cycle(loaded);
        if (FreeLibrary(loaded.handle) == 0) {
            std::printf("soak: FreeLibrary failed, error %lu\n", GetLastError());
            return 1;
        }
        if (GetModuleHandleA(path) != nullptr) {
            std::printf("soak: the library stays mapped after its last FreeLibrary\n");
            return 1;
        }
    }
    const double load_seconds = seconds_now() - load_began;
    const MEMORY load_end = memory_now();
    std::printf("soak: %lu loads and frees in %.2f s\n", loads, load_seconds);
    print_memory("at start:", load_start);
    print_memory("after warm-up:", load_warm);
    print_memory("at end:", load_end);
    ok = no_growth("loads", load_warm, load_end) && ok;

    // Cycles: one load, many panel cycles of every gauge.
    LOADED loaded = {};
    if (!load(path, loaded)) return 1;
    UINT32 gauges = 0;
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot)
        gauges += loaded.linkage->gauge_header_ptr[slot] != nullptr;
    const unsigned long cycle_warm_up = cycles / 10;
    const MEMORY cycle_start = memory_now();
    MEMORY cycle_warm = cycle_start;
    const double cycle_began = seconds_now();
    for (unsigned long i = 0; i < cycles; ++i) {
        if (i == cycle_warm_up) cycle_warm = memory_now();
        panel_cycle(loaded);
    }
    const double cycle_seconds = seconds_now() - cycle_began;
    const MEMORY cycle_end = memory_now();
    FreeLibrary(loaded.handle);

    std::printf("soak: %lu panel cycles of %u gauges in %.2f s (%.2f us a panel cycle)\n", cycles,
                gauges, cycle_seconds,
                cycles > 0 ? cycle_seconds * 1e6 / static_cast<double>(cycles) : 0.0);
    std::printf(
        "soak:   %llu gauge cycles, %llu value callbacks, %llu clicks, %llu tooltip values\n",
        tally.cycles, tally.callbacks, tally.clicks, tally.tooltips);
    std::printf("soak:   host calls: %llu lookups, %llu key events, %llu element-list services\n",
                soak_counts().lookups, soak_counts().key_events, soak_counts().element_lists);
    print_memory("at start:", cycle_start);
    print_memory("after warm-up:", cycle_warm);
    print_memory("at end:", cycle_end);
    ok = no_growth("cycles", cycle_warm, cycle_end) && ok;
    if (soak_counts().unknown_vars != 0) {
        std::printf("soak: %llu lookups of a token the flight state does not hold\n",
                    soak_counts().unknown_vars);
        ok = false;
    }
    if (tally.faults != 0) {
        std::printf("soak: %llu faults\n", tally.faults);
        ok = false;
    }
    std::printf("soak: %s\n", ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}
