// The strip-offset rule: a value held to its range and mapped linearly onto the strip's
// travel behind its window.
#include <limits>

#include <gtest/gtest.h>

#include "dial/strip_offset.h"

namespace {

using orvane::dial::strip_offset;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct OffsetCase {
    int strip, window;
    double value, min, max;
    double offset;
};

class StripOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(StripOffset, MapsTheValueOntoTheStripsTravel) {
    const OffsetCase& c = GetParam();
    EXPECT_EQ(strip_offset(c.strip, c.window, c.value, c.min, c.max), c.offset);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rule, StripOffset,
    ::testing::Values(OffsetCase{264, 25, 0, 0, 10, 0},        // minimum: top end at the top
                      OffsetCase{264, 25, 10, 0, 10, -239},    // maximum: bottom end at bottom
                      OffsetCase{264, 25, 5, 0, 10, -119.5},   // linear between
                      OffsetCase{264, 25, 1.5, 0, 10, -35.85}, // a fraction kept
                      OffsetCase{264, 25, -3, 0, 10, 0},       // held to the minimum
                      OffsetCase{264, 25, 12, 0, 10, -239},    // held to the maximum
                      OffsetCase{264, 25, inf, 0, 10, -239},
                      OffsetCase{264, 25, nan, 0, 10, 0},      // not a number: minimum's end
                      OffsetCase{16, 16, 1, 0, 0, 0},          // empty range: 0
                      OffsetCase{100, 20, 1, 0, 0, 0},
                      OffsetCase{100, 20, 30, 40, 20, -40},    // a descending range
                      OffsetCase{100, 20, 2, 1, 3, -40}));     // a range not from 0
// clang-format on

} // namespace
