// Hostile host values: every callback of every gauge in the table, driven from the gauge
// table itself, under the values a broken or hostile host could hand over.
//
// For each gauge of the Windows checks' records (tests/win/expected/<unit>.cpp, which give
// each callback's rule) the test walks the element chain the
// module exports, calls every value callback of every element (chain order, after the gauge
// callback's pre-update, as the host's panel cycle does), every mouse child routine and the
// tooltip argument routines, with a host that serves one hostile value to every variable.
// Each result must lie in the range the instrument's rules give, or be NaN exactly where
// those rules let a NaN through; no state may leave its range (the attitude bar counter
// 0..5, the TO/FROM image 0..2), and no floating-point exception may be raised beyond the
// ones the rules imply (a signalling comparison of NaN, an overflow of a scaling step, the
// remainder of an infinite running time, a fraction of 0 times an infinite capacity).
//
// Which exceptions are sound, and why:
//   invalid    the clamps' strict `>` and `<` are IEEE ordered comparisons, which signal
//              invalid on a quiet NaN (x86 comisd); the result is still the NaN the rules
//              pass on. Quiet tests (`==`, as the backlight's) raise nothing. The remainder
//              of an infinite running time, and 0 gallons per tank fraction times an
//              infinite capacity, are invalid too and give the NaN the rules give.
//   overflow   a scaling step (oil temperature times 140, oil pressure times 55, a tank
//              fraction times its capacity) overflows near the largest double; the clamp
//              then holds the infinity at its bound.
//   divide     never: no routine divides by a host value.
// The simulator runs its panels with these exceptions masked, so none of them stops it;
// the trap case shows that nothing else would trap if a host unmasked them.
//
// Every instrument must be in the gauge table: a missing one fails.
#include <cfenv>
#include <cmath>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "frame/service_table.h"
#include "tests/win/expected.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double subnormal = std::numeric_limits<double>::denorm_min();

// Every double a host could hand over that is worth a case of its own, beyond the bounds
// of each gauge (added per gauge from its row).
const double common_values[] = {
    0.0, -0.0, 1.0, -1.0, 1e308, -1e308, inf, -inf, nan_value, -nan_value, subnormal, -subnormal,
};

// Bit patterns of the one integer variable (VOR1 TO/FROM): the valid values, their
// neighbours, the extremes and patterns that look like floats.
const UINT32 tofrom_patterns[] = {
    0u,          1u,          2u,          3u,          43u,         0x7FFFFFFFu,
    0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x00000101u, 0x00010001u, 0x00010002u,
    0x3F800000u, 0x40000000u, 0x7F800000u, 0x7FC00000u, 0x80000001u, 0x80000002u,
};

constexpr int trapped_exceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// ---------------------------------------------------------------------------
// A hostile host: every variable lookup answered from the current case
// ---------------------------------------------------------------------------

struct HostileHost {
    double first = 0.0;      // value of a routine's first lookup, and of element variables
    double later = 0.0;      // value of its second and later lookups
    UINT32 tofrom = 0;       // the integer the TO/FROM variable delivers
    unsigned lookups = 0;    // lookups since the last reset
    unsigned key_events = 0; // key events since the last reset
    UINT32 last_event = 0;   // the last key event sent
    UINT32 last_event_value = 0;
    unsigned element_calls = 0;  // element-list services called (never, in these routines)
    unsigned unserved_calls = 0; // other slots of the table called (never)
};

HostileHost host;

// The host writes only the 32-bit integer of the TO/FROM variable; the rest of the field
// keeps whatever it held, which the module must not read.
void write_value(MODULE_VAR* var, double value) {
    if (var->id == VAR_VOR1_TOFROM) {
        var->var_value.n = value;
        var->var_value.d = host.tofrom;
    } else {
        var->var_value.n = value;
    }
}

void FSAPI hostile_lookup_var(MODULE_VAR* var) {
    var->var_old = var->var_value;
    write_value(var, host.lookups == 0 ? host.first : host.later);
    ++host.lookups;
}

UINT32 FSAPI hostile_key_event(UINT32 event_id, UINT32 value) {
    ++host.key_events;
    host.last_event = event_id;
    host.last_event_value = value;
    return 1;
}

UINT32 FSAPI hostile_element_one(ELEMENT_HEADER*) {
    ++host.element_calls;
    return 1;
}
UINT32 FSAPI hostile_element_two(ELEMENT_HEADER*, UINT32) {
    ++host.element_calls;
    return 1;
}

// Every slot the hostile host does not serve answers 0; the module calls none of them.
struct Unserved {
    static void called(UINT32 /*offset*/) { ++host.unserved_calls; }
};

PANELS hostile_table() {
    PANELS table = answering_service_table<Unserved>();
    table.lookup_var = hostile_lookup_var;
    table.trigger_key_event = hostile_key_event;
    table.element_list_query = hostile_element_one;
    table.element_list_install = hostile_element_two;
    table.element_list_initialize = hostile_element_one;
    table.element_list_update = hostile_element_one;
    table.element_list_generate = hostile_element_two;
    table.element_list_draw = hostile_element_one;
    table.element_list_plot = hostile_element_one;
    table.element_list_kill = hostile_element_one;
    return table;
}

PANELS hostile_panels = hostile_table();

// Installs the hostile host into ImportTable for a test's lifetime.
struct InstalledHost {
    PANELS* previous = ImportTable.PANELSentry.fnptr;
    InstalledHost() {
        host = HostileHost{};
        ImportTable.PANELSentry.fnptr = &hostile_panels;
    }
    ~InstalledHost() { ImportTable.PANELSentry.fnptr = previous; }
    InstalledHost(const InstalledHost&) = delete;
    InstalledHost& operator=(const InstalledHost&) = delete;
};

void reset_counts() {
    host.lookups = 0;
    host.key_events = 0;
    host.element_calls = 0;
    host.unserved_calls = 0;
}

// ---------------------------------------------------------------------------
// What each callback may return: one row per (gauge, element depth, axis)
// ---------------------------------------------------------------------------

using AXIS = HOSTILE_AXIS;

const char* axis_name(AXIS axis) {
    switch (axis) {
    case AXIS_NEEDLE:
        return "needle";
    case AXIS_SLIDER_X:
        return "slider x";
    case AXIS_SLIDER_Y:
        return "slider y";
    case AXIS_ICON:
        return "icon";
    case AXIS_MOVING_X:
        return "moving x";
    case AXIS_MOVING_Y:
        return "moving y";
    case AXIS_SPRITE_X:
        return "sprite x";
    case AXIS_SPRITE_Y:
        return "sprite y";
    case AXIS_SPRITE_0:
        return "sprite rotation";
    case AXIS_TOOLTIP:
        return "tooltip argument";
    }
    return "?";
}

// One callback's rule, with its edge values as a list.
struct Expectation {
    UINT32 depth;              // element depth in the chain (tooltip: argument index)
    AXIS axis;                 // which callback of the element
    HOSTILE_RULE rule;         // what it may return
    double lo, hi;             // the range, where the rule has one
    unsigned raises;           // HOSTILE_RAISES bits
    std::vector<double> edges; // host values that convert to lo and hi; {lo, hi} if none
};

// One gauge: its slot, name, chain, lit elements, key events, and every callback's row,
// all from the Windows checks' record of the gauge (tests/win/expected/<unit>.cpp).
struct GaugeRow {
    GAUGE_SLOT slot;
    const char* name;
    UINT32 chain_length;
    UINT32 lit_count;
    UINT32 up_event, down_event, event_value; // 0, 0: no knob that sends events
    bool counter_knob;                        // the knob steps the attitude bar counter
    std::vector<Expectation> callbacks;
};

// gtest names a failing instance by its gauge.
void PrintTo(const GaugeRow& row, std::ostream* out) { *out << row.name; }

GaugeRow row_of(const EXPECTED_GAUGE& gauge) {
    GaugeRow row{static_cast<GAUGE_SLOT>(gauge.slot),
                 gauge.name,
                 gauge.element_count,
                 gauge.lit_count,
                 0,
                 0,
                 0,
                 false,
                 {}};
    for (UINT32 i = 0; i < gauge.mouse_count; ++i) {
        const EXPECTED_MOUSE& m = gauge.mouse[i];
        if (m.kind != MOUSE_RECT_CHILD) continue;
        if (m.event == 0) {
            row.counter_knob = true;
            continue;
        }
        (m.cursor == CURSOR_UPARROW ? row.up_event : row.down_event) = m.event;
        row.event_value = m.event_value;
    }
    for (UINT32 i = 0; i < gauge.hostile_count; ++i) {
        const EXPECTED_HOSTILE& h = gauge.hostile[i];
        std::vector<double> edges(h.edges, h.edges + h.edge_count);
        row.callbacks.push_back({h.depth, h.axis, h.rule, h.lo, h.hi, h.raises, edges});
    }
    return row;
}

// ORDER: gauge table slots.
const std::vector<GaugeRow>& gauge_rows() {
    static const std::vector<GaugeRow> rows = [] {
        std::vector<GaugeRow> all;
        for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot)
            all.push_back(row_of(expected_gauge(slot)));
        return all;
    }();
    return rows;
}

// ---------------------------------------------------------------------------
// The callbacks the module exports, found by walking its records
// ---------------------------------------------------------------------------

// One callback found in a gauge: where, and how to call it.
struct FoundCallback {
    UINT32 depth;
    AXIS axis;
    ELEMENT_HEADER* element;
    double (*call)(ELEMENT_HEADER* element, void* routine);
    void* routine;
};

template <typename RECORD, typename CALLBACK>
double call_as(ELEMENT_HEADER* element, void* routine) {
    CALLBACK callback;
    std::memcpy(&callback, &routine, sizeof callback);
    return callback(reinterpret_cast<RECORD*>(element));
}

template <typename RECORD, typename CALLBACK>
void add_callback(std::vector<FoundCallback>& found, UINT32 depth, AXIS axis,
                  ELEMENT_HEADER* element, CALLBACK callback) {
    if (callback == nullptr) return;
    void* routine = nullptr;
    static_assert(sizeof routine == sizeof callback);
    std::memcpy(&routine, &callback, sizeof routine);
    found.push_back({depth, axis, element, call_as<RECORD, CALLBACK>, routine});
}

// Element variables the host refreshes before it calls the element's callbacks.
std::vector<MODULE_VAR*> element_variables(ELEMENT_HEADER* element) {
    switch (element->element_type) {
    case ELEMENT_TYPE_NEEDLE:
        return {&reinterpret_cast<ELEMENT_NEEDLE*>(element)->source_var};
    case ELEMENT_TYPE_SLIDER: {
        auto* slider = reinterpret_cast<ELEMENT_SLIDER*>(element);
        return {&slider->source_var_x, &slider->source_var_y};
    }
    case ELEMENT_TYPE_ICON:
        return {&reinterpret_cast<ELEMENT_ICON*>(element)->source_var};
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* moving = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(element);
        return {&moving->source_var_x, &moving->source_var_y};
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* sprite = reinterpret_cast<ELEMENT_SPRITE*>(element);
        return {&sprite->source_var_x, &sprite->source_var_y, &sprite->source_var_0};
    }
    default:
        return {};
    }
}

// The elements of a gauge's chain, top first, at most `limit` of them.
std::vector<ELEMENT_HEADER*> chain_of(GAUGEHDR* gauge, UINT32 limit) {
    std::vector<ELEMENT_HEADER*> chain;
    for (UINT32 depth = 0; depth <= limit; ++depth) {
        ELEMENT_HEADER* element = chain_element(gauge->elements_list[0], depth);
        if (element == nullptr) break;
        chain.push_back(element);
    }
    return chain;
}

std::vector<FoundCallback> value_callbacks(const std::vector<ELEMENT_HEADER*>& chain) {
    std::vector<FoundCallback> found;
    for (UINT32 depth = 0; depth < chain.size(); ++depth) {
        ELEMENT_HEADER* e = chain[depth];
        switch (e->element_type) {
        case ELEMENT_TYPE_NEEDLE:
            add_callback<ELEMENT_NEEDLE>(found, depth, AXIS_NEEDLE, e,
                                         reinterpret_cast<ELEMENT_NEEDLE*>(e)->update_cb);
            break;
        case ELEMENT_TYPE_SLIDER: {
            auto* s = reinterpret_cast<ELEMENT_SLIDER*>(e);
            add_callback<ELEMENT_SLIDER>(found, depth, AXIS_SLIDER_X, e, s->update_x);
            add_callback<ELEMENT_SLIDER>(found, depth, AXIS_SLIDER_Y, e, s->update_y);
            break;
        }
        case ELEMENT_TYPE_ICON:
            add_callback<ELEMENT_ICON>(found, depth, AXIS_ICON, e,
                                       reinterpret_cast<ELEMENT_ICON*>(e)->update_cb);
            break;
        case ELEMENT_TYPE_MOVING_IMAGE: {
            auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
            add_callback<ELEMENT_MOVING_IMAGE>(found, depth, AXIS_MOVING_X, e, m->update_x);
            add_callback<ELEMENT_MOVING_IMAGE>(found, depth, AXIS_MOVING_Y, e, m->update_y);
            break;
        }
        case ELEMENT_TYPE_SPRITE: {
            auto* s = reinterpret_cast<ELEMENT_SPRITE*>(e);
            add_callback<ELEMENT_SPRITE>(found, depth, AXIS_SPRITE_X, e, s->update_x);
            add_callback<ELEMENT_SPRITE>(found, depth, AXIS_SPRITE_Y, e, s->update_y);
            add_callback<ELEMENT_SPRITE>(found, depth, AXIS_SPRITE_0, e, s->update_0);
            break;
        }
        default:
            break;
        }
    }
    return found;
}

// The mouse list, read to its end (a list that runs on past 64 records is a fault).
std::vector<const MOUSERECT*> mouse_records(const GAUGEHDR* gauge) {
    std::vector<const MOUSERECT*> records;
    for (const MOUSERECT* rect = gauge->mouse_rect; rect != nullptr; ++rect) {
        records.push_back(rect);
        if (rect->rect_type == MOUSE_RECT_EOL || records.size() > 64) break;
    }
    return records;
}

// ---------------------------------------------------------------------------
// One case: a value for every variable, the exceptions it raised
// ---------------------------------------------------------------------------

struct Served {
    double first;
    double later;
};

std::string describe(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string describe(Served served) {
    return "first " + describe(served.first) + ", later " + describe(served.later);
}

bool same_bits(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The exceptions a callback may raise on these inputs, by its rule's RAISES bits.
int allowed_exceptions(const Expectation& row, Served served, unsigned lookups) {
    const bool two_inputs = lookups >= 2;
    auto any = [&](auto predicate) {
        return predicate(served.first) || (two_inputs && predicate(served.later));
    };
    int allowed = 0;
    if ((row.raises & RAISES_ON_NAN) && any([](double v) { return std::isnan(v); }))
        allowed |= FE_INVALID;
    if ((row.raises & RAISES_ON_HUGE) && any([](double v) { return std::fabs(v) >= 1e300; }))
        allowed |= FE_OVERFLOW;
    if ((row.raises & RAISES_ON_INFINITE) && any([](double v) { return std::isinf(v); }))
        allowed |= FE_INVALID;
    if ((row.raises & RAISES_ON_ZERO_INF) && two_inputs) {
        const double fraction = served.first / 8388608.0;
        if ((fraction == 0.0 && std::isinf(served.later)) ||
            (std::isinf(fraction) && served.later == 0.0))
            allowed |= FE_INVALID;
    }
    return allowed;
}

// Whether a NaN result is what the rules give for these inputs.
bool nan_expected(const Expectation& row, Served served, unsigned lookups) {
    switch (row.rule) {
    case RULE_CLAMP:
    case RULE_PASS:
        return std::isnan(served.first);
    case RULE_REMAINDER:
        return std::isnan(served.first) || std::isinf(served.first);
    case RULE_TANK: {
        if (lookups < 2) return std::isnan(served.first);
        const double fraction = served.first / 8388608.0;
        return std::isnan(fraction) || std::isnan(served.later) ||
               (fraction == 0.0 && std::isinf(served.later)) ||
               (std::isinf(fraction) && served.later == 0.0);
    }
    default:
        return false;
    }
}

// Checks one result against its row; the bar counter and TO/FROM image have their own.
void check_result(const GaugeRow& gauge, const Expectation& row, Served served, unsigned lookups,
                  double got, const std::string& where) {
    const std::string context = where + " with " + describe(served) + " gave " + describe(got);
    if (std::isnan(got)) {
        EXPECT_TRUE(nan_expected(row, served, lookups)) << context << ": NaN where none passes";
        return;
    }
    EXPECT_FALSE(nan_expected(row, served, lookups)) << context << ": NaN should pass through";
    switch (row.rule) {
    case RULE_CLAMP:
    case RULE_TANK:
        EXPECT_GE(got, row.lo) << context;
        EXPECT_LE(got, row.hi) << context;
        break;
    case RULE_PASS:
        EXPECT_TRUE(same_bits(got, served.first)) << context << ": changed";
        break;
    case RULE_ONE:
        EXPECT_TRUE(same_bits(got, 1.0)) << context;
        break;
    case RULE_COUNTER:
        EXPECT_GE(got, row.lo) << context;
        EXPECT_LE(got, row.hi) << context;
        EXPECT_EQ(got, std::floor(got)) << context;
        break;
    case RULE_ICON: {
        const double want = host.tofrom == 1u ? 1.0 : host.tofrom == 2u ? 2.0 : 0.0;
        EXPECT_TRUE(same_bits(got, want)) << context << ", TO/FROM " << host.tofrom;
        break;
    }
    case RULE_REMAINDER:
        EXPECT_LT(std::fabs(got), row.hi) << context;
        if (got != 0.0) {
            EXPECT_EQ(std::signbit(got), std::signbit(served.first)) << context;
        }
        break;
    case RULE_COMPASS: {
        const double t = 360.0 - served.first;
        const double want = t >= 0.0 && t <= 360.0 ? t : 0.0;
        EXPECT_TRUE(same_bits(got, want)) << context;
        break;
    }
    }
    (void)gauge;
}

// ---------------------------------------------------------------------------
// Traps: SIGFPE caught and turned back into a failed check
// ---------------------------------------------------------------------------

sigjmp_buf trap_return;
volatile sig_atomic_t trapped = 0;

void on_sigfpe(int) {
    trapped = 1;
    siglongjmp(trap_return, 1);
}

// Runs `call` with the exceptions of `mask` trapping; true if a trap fired.
template <typename CALL> bool traps(int mask, CALL&& call) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = on_sigfpe;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, &previous);
    trapped = 0;
    if (sigsetjmp(trap_return, 1) == 0) {
        std::feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(mask);
        call();
        fedisableexcept(trapped_exceptions);
    }
    fedisableexcept(trapped_exceptions);
    std::feclearexcept(FE_ALL_EXCEPT);
    sigaction(SIGFPE, &previous, nullptr);
    return trapped != 0;
}

// ---------------------------------------------------------------------------
// The test, one instance per gauge row
// ---------------------------------------------------------------------------

class HostileValues : public ::testing::TestWithParam<GaugeRow> {
  protected:
    void SetUp() override {
        gauge_ = Linkage.gauge_header_ptr[GetParam().slot];
        ASSERT_NE(gauge_, nullptr) << GetParam().name << " is not in the gauge table";
        ASSERT_STREQ(gauge_->gauge_name, GetParam().name);
        chain_ = chain_of(gauge_, 16);
        ASSERT_EQ(chain_.size(), GetParam().chain_length) << "elements in the chain";
        callbacks_ = value_callbacks(chain_);
        mouse_ = mouse_records(gauge_);
        ASSERT_FALSE(mouse_.empty());
        ASSERT_EQ(mouse_.back()->rect_type, MOUSE_RECT_EOL) << "mouse list without its end";
    }

    // Every double case for this gauge: the common ones, each row's bounds and just beyond.
    std::vector<double> values() const {
        std::vector<double> all(std::begin(common_values), std::end(common_values));
        for (const Expectation& row : GetParam().callbacks) {
            if (row.rule != RULE_CLAMP && row.rule != RULE_TANK && row.rule != RULE_COMPASS)
                continue;
            const std::vector<double> edges =
                row.edges.empty() ? std::vector<double>{row.lo, row.hi} : row.edges;
            for (double bound : edges) {
                all.push_back(bound);
                all.push_back(std::nextafter(bound, -inf));
                all.push_back(std::nextafter(bound, inf));
                all.push_back(bound - 1.0);
                all.push_back(bound + 1.0);
            }
        }
        return all;
    }

    // Every pair served: the same value to every lookup, then each value against each.
    std::vector<Served> served_cases() const {
        const std::vector<double> all = values();
        std::vector<Served> cases;
        for (double a : all) cases.push_back({a, a});
        for (double a : all)
            for (double b : all) cases.push_back({a, b});
        return cases;
    }

    const Expectation* row_for(UINT32 depth, AXIS axis) const {
        for (const Expectation& row : GetParam().callbacks)
            if (row.depth == depth && row.axis == axis) return &row;
        return nullptr;
    }

    // The bright flag is the only bit that may differ from the flags as loaded.
    void check_flags(const std::string& where) const {
        for (UINT32 depth = 0; depth < chain_.size(); ++depth)
            EXPECT_EQ(chain_[depth]->image_flags & ~UINT32{IMAGE_BRIGHT}, IMAGE_FLAGS_AS_LOADED)
                << where << ", depth " << depth;
    }

    // The pre-update service with the lights at `lights`, as a panel cycle starts.
    void pre_update(double lights) {
        host.first = lights;
        host.later = lights;
        reset_counts();
        gauge_->gauge_callback(gauge_, PANEL_SERVICE_PRE_UPDATE, 0xFFFFFFFFu);
        EXPECT_EQ(host.key_events, 0u);
        EXPECT_EQ(host.element_calls + host.unserved_calls, 0u);
        const bool lit = !(lights == 0.0);
        for (UINT32 depth = 0; depth < chain_.size(); ++depth) {
            const bool bright = (chain_[depth]->image_flags & IMAGE_BRIGHT) != 0;
            EXPECT_EQ(bright, lit && depth < GetParam().lit_count)
                << "lights " << describe(lights) << ", depth " << depth;
        }
        check_flags("after pre-update");
    }

    // One callback with the element's variables and every lookup serving `served`.
    double call(const FoundCallback& found, Served served, unsigned& lookups) {
        for (MODULE_VAR* var : element_variables(found.element))
            if (var->id != VAR_NONE) write_value(var, served.first);
        host.first = served.first;
        host.later = served.later;
        reset_counts();
        const double got = found.call(found.element, found.routine);
        lookups = host.lookups;
        EXPECT_EQ(host.key_events, 0u);
        EXPECT_EQ(host.element_calls + host.unserved_calls, 0u);
        return got;
    }

    // Every value callback of the chain, in chain order, as one panel cycle.
    void cycle(Served served, bool with_flags) {
        for (const FoundCallback& found : callbacks_) {
            const Expectation* row = row_for(found.depth, found.axis);
            ASSERT_NE(row, nullptr) << "depth " << found.depth << " " << axis_name(found.axis)
                                    << " has a callback the rules do not give";
            const std::string where = std::string(GetParam().name) + " depth " +
                                      std::to_string(found.depth) + " " + axis_name(found.axis);
            unsigned lookups = 0;
            std::feclearexcept(FE_ALL_EXCEPT);
            const double got = call(found, served, lookups);
            const int raised = std::fetestexcept(trapped_exceptions);
            std::feclearexcept(FE_ALL_EXCEPT);
            if (with_flags) {
                const int unexpected = raised & ~allowed_exceptions(*row, served, lookups);
                EXPECT_EQ(unexpected, 0) << where << " with " << describe(served) << " raised"
                                         << ((unexpected & FE_INVALID) ? " invalid" : "")
                                         << ((unexpected & FE_DIVBYZERO) ? " divide-by-zero" : "")
                                         << ((unexpected & FE_OVERFLOW) ? " overflow" : "");
            }
            check_result(GetParam(), *row, served, lookups, got, where);
        }
    }

    GAUGEHDR* gauge_ = nullptr;
    std::vector<ELEMENT_HEADER*> chain_;
    std::vector<FoundCallback> callbacks_;
    std::vector<const MOUSERECT*> mouse_;
};

// Every row the rules give has its callback in the module, and no other callback exists.
TEST_P(HostileValues, EveryCallbackTheRulesNameIsThere) {
    for (const Expectation& row : GetParam().callbacks) {
        if (row.axis == AXIS_TOOLTIP) continue;
        bool present = false;
        for (const FoundCallback& found : callbacks_)
            present = present || (found.depth == row.depth && found.axis == row.axis);
        EXPECT_TRUE(present) << "depth " << row.depth << " " << axis_name(row.axis);
    }
    for (const FoundCallback& found : callbacks_)
        EXPECT_NE(row_for(found.depth, found.axis), nullptr)
            << "depth " << found.depth << " " << axis_name(found.axis);
}

// Every value callback under every hostile value: result in range or NaN by the rules, and
// only the floating-point exceptions those rules imply.
TEST_P(HostileValues, ValueCallbacksStayInTheirRanges) {
    InstalledHost installed;
    for (const Served& served : served_cases()) {
        pre_update(served.first);
        cycle(served, true);
        check_flags("after the cycle");
        if (HasFailure()) return;
    }
}

// The integer variable under every 32-bit pattern, whatever double lies around it; and
// the pre-update under every service id and extra value.
TEST_P(HostileValues, GaugeCallbackUnderEveryServiceAndPattern) {
    InstalledHost installed;
    for (UINT32 pattern : tofrom_patterns) {
        for (double around : common_values) {
            host.tofrom = pattern;
            pre_update(around);
            cycle({around, around}, true);
            if (HasFailure()) return;
        }
    }
    // Other service ids change nothing and ask the host for nothing.
    host.tofrom = 1u;
    pre_update(1.0);
    std::vector<UINT32> before;
    for (ELEMENT_HEADER* e : chain_) before.push_back(e->image_flags);
    const SINT32 services[] = {std::numeric_limits<SINT32>::min(),
                               -6,
                               -1,
                               0,
                               1,
                               2,
                               3,
                               4,
                               5,
                               7,
                               8,
                               9,
                               10,
                               11,
                               12,
                               13,
                               14,
                               106,
                               std::numeric_limits<SINT32>::max()};
    for (SINT32 service : services) {
        for (UINT32 extra : {0u, 6u, 0xFFFFFFFFu}) {
            host.tofrom = 2u;
            host.first = 0.0;
            reset_counts();
            gauge_->gauge_callback(gauge_, service, extra);
            EXPECT_EQ(host.lookups + host.key_events + host.element_calls + host.unserved_calls, 0u)
                << "service " << service << " called the host";
        }
    }
    for (UINT32 depth = 0; depth < chain_.size(); ++depth)
        EXPECT_EQ(chain_[depth]->image_flags, before[depth]) << "depth " << depth;
    host.tofrom = 1u; // what the last pre-update read: the TO/FROM image stays on TO
    cycle({1.0, 1.0}, true);
}

// Every click area under random clicks: each routine returns 0, sends at most its knob's
// events, and the attitude bar counter steps within 0..5 without wrapping.
TEST_P(HostileValues, EveryClickAreaUnderHostileClicks) {
    InstalledHost installed;
    const GaugeRow& row = GetParam();
    std::vector<MOUSE_FUNCTION> routines;
    for (const MOUSERECT* rect : mouse_)
        if (rect->rect_type == MOUSE_RECT_CHILD) {
            ASSERT_NE(rect->routine.function, nullptr);
            routines.push_back(rect->routine.function);
        }
    const bool has_knob = row.up_event != 0 || row.counter_knob;
    EXPECT_EQ(routines.size(), has_knob ? 2u : 0u) << "click areas";
    if (routines.empty()) return;

    const FoundCallback* bar = nullptr;
    for (const FoundCallback& found : callbacks_) {
        const Expectation* expectation = row_for(found.depth, found.axis);
        if (expectation != nullptr && expectation->rule == RULE_COUNTER) bar = &found;
    }
    if (row.counter_knob) {
        ASSERT_NE(bar, nullptr) << "the knob's counter has no callback";
    }
    auto counter = [&]() {
        unsigned lookups = 0;
        return call(*bar, {0.0, 0.0}, lookups);
    };

    PIXPOINT points[] = {{0, 0},
                         {-1, -1},
                         {std::numeric_limits<SINT32>::min(), std::numeric_limits<SINT32>::min()},
                         {std::numeric_limits<SINT32>::max(), std::numeric_limits<SINT32>::max()},
                         {125, 200}};
    const UINT32 flags[] = {MOUSE_LEFTSINGLE, 0u, 0xFFFFFFFFu, 0x80000000u};
    std::uint32_t random = 0x9E3779B9u;
    double position = bar != nullptr ? counter() : 0.0;
    for (int click = 0; click < 400; ++click) {
        random = random * 1664525u + 1013904223u;
        const size_t which = (random >> 16) % routines.size();
        PIXPOINT point = points[(random >> 8) % std::size(points)];
        reset_counts();
        std::feclearexcept(FE_ALL_EXCEPT);
        const UINT32 result = routines[which](&point, flags[(random >> 4) % std::size(flags)]);
        EXPECT_EQ(std::fetestexcept(trapped_exceptions), 0) << "click " << click;
        EXPECT_EQ(result, 0u) << "click " << click;
        EXPECT_EQ(host.lookups + host.element_calls + host.unserved_calls, 0u) << "click " << click;
        if (row.counter_knob) {
            EXPECT_EQ(host.key_events, 0u);
            const double now = counter();
            EXPECT_GE(now, 0.0);
            EXPECT_LE(now, 5.0);
            EXPECT_LE(std::fabs(now - position), 1.0) << "one click, one step";
            position = now;
        } else {
            EXPECT_EQ(host.key_events, 1u) << "click " << click;
            EXPECT_TRUE(host.last_event == row.up_event || host.last_event == row.down_event)
                << "event " << host.last_event;
            EXPECT_EQ(host.last_event_value, row.event_value);
        }
        if (HasFailure()) return;
    }
    if (row.counter_knob) {
        // Both ends hold: many clicks one way never wrap past 0 or 5.
        for (MOUSE_FUNCTION routine : routines) {
            for (int i = 0; i < 12; ++i) routine(&points[0], MOUSE_LEFTSINGLE);
            const double end = counter();
            EXPECT_TRUE(end == 0.0 || end == 5.0) << end;
        }
    }
}

// Tooltip argument routines under every hostile value and every parameter the host passes.
TEST_P(HostileValues, TooltipArgumentsUnderHostileValues) {
    InstalledHost installed;
    std::vector<const MOUSE_ARG*> arguments;
    for (const MOUSERECT* rect : mouse_)
        if (rect->rect_type == MOUSE_RECT_USER && rect->help_id == 0 && rect->event_id > 0) {
            ASSERT_NE(rect->data.arguments, nullptr);
            ASSERT_NE(rect->routine.tooltip, nullptr);
            ASSERT_LE(rect->event_id, 8u) << "argument count";
            for (UINT32 i = 0; i < rect->event_id; ++i)
                arguments.push_back(&rect->data.arguments[i]);
        }
    UINT32 expected = 0;
    for (const Expectation& row : GetParam().callbacks) expected += row.axis == AXIS_TOOLTIP;
    ASSERT_EQ(arguments.size(), expected) << "tooltip arguments";
    for (UINT32 index = 0; index < arguments.size(); ++index) {
        const Expectation* row = row_for(index, AXIS_TOOLTIP);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(arguments[index]->callback, nullptr);
        for (const Served& served : served_cases()) {
            MODULE_VAR var = arguments[index]->source_var;
            write_value(&var, served.first);
            host.first = served.first;
            host.later = served.later;
            reset_counts();
            std::feclearexcept(FE_ALL_EXCEPT);
            const double got =
                arguments[index]->callback(served.later, var.id, "%1!03.0f!", &var, gauge_);
            const int raised = std::fetestexcept(trapped_exceptions);
            EXPECT_EQ(raised & ~allowed_exceptions(*row, served, host.lookups), 0);
            EXPECT_EQ(host.key_events + host.element_calls + host.unserved_calls, 0u);
            check_result(GetParam(), *row, served, host.lookups, got,
                         std::string(GetParam().name) + " tooltip argument " +
                             std::to_string(index));
            if (HasFailure()) return;
        }
    }
}

// With the three exceptions trapping, no routine traps: on each call every exception traps
// but the ones its rules imply for these inputs (those are checked by their flags above).
TEST_P(HostileValues, NoTrapBeyondWhatTheRulesRaise) {
    InstalledHost installed;
    for (const Served& served : served_cases()) {
        bool lights_trapped = traps(trapped_exceptions, [&] {
            host.first = served.first;
            host.later = served.first;
            reset_counts();
            gauge_->gauge_callback(gauge_, PANEL_SERVICE_PRE_UPDATE, 0);
        });
        EXPECT_FALSE(lights_trapped) << "pre-update with lights " << describe(served.first);
        for (const FoundCallback& found : callbacks_) {
            const Expectation* row = row_for(found.depth, found.axis);
            ASSERT_NE(row, nullptr);
            // Which exceptions these inputs may raise: first learn the lookups made.
            unsigned lookups = 0;
            (void)call(found, served, lookups);
            std::feclearexcept(FE_ALL_EXCEPT);
            const int mask = trapped_exceptions & ~allowed_exceptions(*row, served, lookups);
            const bool fired = traps(mask, [&] { (void)call(found, served, lookups); });
            EXPECT_FALSE(fired) << GetParam().name << " depth " << found.depth << " "
                                << axis_name(found.axis) << " trapped with " << describe(served);
        }
        if (HasFailure()) return;
    }
}

// The expectation table covers each slot of the gauge table exactly once.
TEST(HostileValuesTable, OneRowPerGaugeSlot) {
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        int rows = 0;
        for (const GaugeRow& row : gauge_rows()) rows += row.slot == slot;
        EXPECT_EQ(rows, 1) << "slot " << slot;
    }
    EXPECT_EQ(gauge_rows().size(), size_t{GAUGE_SLOT_COUNT});
}

INSTANTIATE_TEST_SUITE_P(AllGauges, HostileValues, ::testing::ValuesIn(gauge_rows()),
                         [](const ::testing::TestParamInfo<GaugeRow>& test_info) {
                             std::string name;
                             for (const char* c = test_info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

} // namespace
