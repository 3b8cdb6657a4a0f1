// Orvane needle angles: value to angle through a nonlinearity table.
#include "dial/needle_angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvane::dial {

double bearing_deg(PIXPOINT pivot, PIXPOINT point) {
    const double dx = point.x - pivot.x;
    const double dy = point.y - pivot.y;
    return normalized_deg(std::atan2(dx, -dy) * 180.0 / std::numbers::pi);
}

double shorter_turn_deg(double from_deg, double to_deg) {
    double turn = std::fmod(to_deg - from_deg, 360.0);
    if (turn <= -180.0) turn += 360.0;
    if (turn > 180.0) turn -= 360.0;
    return turn;
}

double normalized_deg(double angle_deg) {
    double a = std::fmod(angle_deg, 360.0);
    if (a < 0.0) a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

namespace {

// Farthest a needle is carried beyond a table's end, in lengths of its end segment: past
// this the angle would lose every digit that tells where the needle points.
constexpr double max_segment_lengths = 1e9;

// How far `value` lies from v0 toward v1, in lengths of the segment; differences of values
// near the largest doubles are taken at half scale so that they do not overflow.
double segment_fraction(double v0, double v1, double value) {
    const bool overflows = !std::isfinite(value - v0) || !std::isfinite(v1 - v0);
    const double t =
        overflows ? (value / 2 - v0 / 2) / (v1 / 2 - v0 / 2) : (value - v0) / (v1 - v0);
    return std::clamp(t, -max_segment_lengths, max_segment_lengths);
}

// Angle along the segment from entry i to entry i + 1, at `value`.
double on_segment(const std::vector<double>& angles, std::span<const NONLINEARITY> table,
                  std::size_t i, double value) {
    const double v0 = table[i].value;
    const double v1 = table[i + 1].value;
    if (v1 == v0) return angles[i];
    return angles[i] + (angles[i + 1] - angles[i]) * segment_fraction(v0, v1, value);
}

bool encloses(double a, double b, double value) {
    return (a <= value && value <= b) || (b <= value && value <= a);
}

// The entry with the lowest value, the first of them on a tie.
std::size_t lowest_entry(std::span<const NONLINEARITY> table) {
    std::size_t lowest = 0;
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i].value < table[lowest].value) lowest = i;
    return lowest;
}

} // namespace

double needle_angle_deg(PIXPOINT pivot, std::span<const NONLINEARITY> table, double value) {
    if (table.empty()) return 0.0;
    std::vector<double> angles(table.size());
    angles[0] = bearing_deg(pivot, table[0].pt);
    for (std::size_t i = 1; i < table.size(); ++i) {
        angles[i] =
            angles[i - 1] + shorter_turn_deg(angles[i - 1], bearing_deg(pivot, table[i].pt));
    }
    if (std::isnan(value)) return angles[lowest_entry(table)];
    if (table.size() == 1) return angles[0];
    const std::size_t last_segment = table.size() - 2;
    for (std::size_t i = 0; i <= last_segment; ++i) {
        if (encloses(table[i].value, table[i + 1].value, value))
            return on_segment(angles, table, i, value);
    }
    const double to_first = std::fabs(value - table.front().value);
    const double to_last = std::fabs(value - table.back().value);
    if (to_first <= to_last) return on_segment(angles, table, 0, value);
    return on_segment(angles, table, last_segment, value);
}

} // namespace orvane::dial
