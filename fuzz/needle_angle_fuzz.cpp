// Fuzz target: the needle-angle rule on any table (any count, repeated or unsorted values,
// equal points, NaN and infinities) and any value. A finite value on a finite table gives
// a finite angle, and within the segment that places a value the angle moves with it
// continuously: a value and its neighbouring double turn the needle by a tiny amount.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dial/needle_angle.h"
#include "fuzz/fuzz_input.h"

namespace {

bool finite_table(const std::vector<NONLINEARITY>& table) {
    for (const NONLINEARITY& e : table) {
        if (!std::isfinite(e.value)) return false;
    }
    return true;
}

bool encloses(double a, double b, double v) { return (a <= v && v <= b) || (b <= v && v <= a); }

// The first segment, in stored order, whose two values enclose `v`; -1 if none.
int segment_of(const std::vector<NONLINEARITY>& table, double v) {
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        if (encloses(table[i].value, table[i + 1].value, v)) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const PIXPOINT pivot{static_cast<SINT32>(in.byte()) - 64, static_cast<SINT32>(in.byte()) - 64};
    std::vector<NONLINEARITY> table(in.byte() % 20);
    for (NONLINEARITY& e : table) {
        e.pt = {static_cast<SINT32>(in.byte()) - 64, static_cast<SINT32>(in.byte()) - 64};
        e.value = in.number();
        e.degrees = 0.0;
    }
    const double value = in.number();
    const double angle = orvane::dial::needle_angle_deg(pivot, table, value);
    if (std::isfinite(value) && finite_table(table) && !std::isfinite(angle)) std::abort();
    if (!std::isfinite(value) || !finite_table(table)) return 0;
    const double next = std::nextafter(value, INFINITY);
    const int segment = segment_of(table, value);
    if (segment < 0 || segment != segment_of(table, next)) return 0;
    // A segment turns at most half a turn over its values: no more than its share of that.
    const double span = std::fabs(table[static_cast<std::size_t>(segment) + 1].value -
                                  table[static_cast<std::size_t>(segment)].value);
    const double allowed = 2.0 * 180.0 * ((next - value) / span) + 1e-9;
    const double turn = orvane::dial::needle_angle_deg(pivot, table, next) - angle;
    if (!(std::fabs(turn) <= allowed)) std::abort(); // no jump inside a segment
    return 0;
}
