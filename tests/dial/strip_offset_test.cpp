// The moving-image rule shared by the artwork generator and the panel host.
#include <limits>

#include <gtest/gtest.h>

#include "dial/strip_offset.h"

namespace {

using orvane::dial::strip_offset;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct OffsetCase {
    const char* name;
    int strip, window;
    double value, min, max;
    double offset;
};

class StripOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(StripOffset, FollowsTheRule) {
    const OffsetCase& c = GetParam();
    EXPECT_DOUBLE_EQ(strip_offset(c.strip, c.window, c.value, c.min, c.max), c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StripOffset,
    ::testing::Values(OffsetCase{"minimum_shows_the_start", 1148, 166, 0, 0, 360, 0},
                      OffsetCase{"maximum_shows_the_far_end", 1148, 166, 360, 0, 360, -982},
                      OffsetCase{"linear_between", 1148, 166, 270, 0, 360, -736.5},
                      OffsetCase{"held_below", 1148, 166, -10, 0, 360, 0},
                      OffsetCase{"held_above", 1148, 166, 400, 0, 360, -982},
                      OffsetCase{"held_above_infinity", 1148, 166, inf, 0, 360, -982},
                      OffsetCase{"not_a_number", 1148, 166, nan, 0, 360, 0},
                      OffsetCase{"empty_range", 50, 10, 5, 0, 0, 0},
                      OffsetCase{"reversed_range", 50, 10, 25, 100, 0, -30},
                      OffsetCase{"offset_range", 50, 10, 150, 100, 200, -20},
                      OffsetCase{"strip_as_long_as_its_window", 10, 10, 7, 0, 10, 0}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

} // namespace
