// Orvane module tests: the Windows checks' records of the gauges, read by the native tests.
//
// USAGE
//   const EXPECTED_GAUGE& g = expected_gauge(GAUGE_VOR1);   // name, width, chain, mouse, ...
//   INSTANTIATE_TEST_SUITE_P(Gauges, Suite, every_slot(),
//                            [](const auto& test_info) { return gauge_test_name(test_info.param);
//                            });
#ifndef ORVANE_TESTS_MODULE_EXPECTED_GAUGES_H
#define ORVANE_TESTS_MODULE_EXPECTED_GAUGES_H

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "tests/win/expected.h"

namespace orvane::test {

// Every slot of the gauge table, as test parameters.
inline auto every_slot() { return ::testing::Range(UINT32{0}, UINT32{GAUGE_SLOT_COUNT}); }

// The gauge name of `slot`'s record as a test name: its letters and digits.
inline std::string gauge_test_name(UINT32 slot) {
    std::string name;
    for (const char* c = expected_gauge(slot).name; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

} // namespace orvane::test

#endif // ORVANE_TESTS_MODULE_EXPECTED_GAUGES_H
