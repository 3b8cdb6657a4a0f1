// Knobs that send key events: each click area's routine sends exactly one event, with
// the knob's value, ignores the click point and flags, and returns 0.
#include <string>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "gauges/flight/altimeter.h"
#include "gauges/flight/heading_indicator.h"
#include "gauges/nav/vor1.h"

namespace {

using orvane::test::FakeHost;

struct KnobCase {
    const char* name;                          // test name
    UINT32(FSAPI* routine)(PIXPOINT*, UINT32); // the click area's mouse routine
    PIXPOINT point;                            // where the click lands in the area
    bool no_point;                             // the host passes no point at all
    UINT32 mouse_flags;                        // as the host passes them
    UINT32 event;                              // key event sent
    UINT32 value;                              // with this value
};

// Names a case in test listings, not by its bytes.
void PrintTo(const KnobCase& c, std::ostream* out) { *out << c.name; }

class KnobEvent : public ::testing::TestWithParam<KnobCase> {};

TEST_P(KnobEvent, SendsOneEventWithTheKnobsValue) {
    const KnobCase& c = GetParam();
    FakeHost host;
    PIXPOINT point = c.point;
    EXPECT_EQ(c.routine(c.no_point ? nullptr : &point, c.mouse_flags), 0u);
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].service, "trigger_key_event");
    EXPECT_EQ(host.calls()[0].token, c.event);
    EXPECT_EQ(host.calls()[0].value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Knobs, KnobEvent,
    ::testing::Values(
        // Altimeter pressure setting: value 1.
        KnobCase{"altimeter_up", altimeter_knob_up, {5, 5}, false, MOUSE_LEFTSINGLE, 65883, 1},
        KnobCase{"altimeter_down", altimeter_knob_down, {5, 5}, false, MOUSE_LEFTSINGLE, 65884, 1},
        // Heading indicator gyro: value 0.
        KnobCase{"heading_up", heading_knob_up, {40, 80}, false, MOUSE_LEFTSINGLE, 65877, 0},
        KnobCase{"heading_down", heading_knob_down, {40, 80}, false, MOUSE_LEFTSINGLE, 65878, 0},
        // VOR1 course: value 0, with or without a point and flags.
        KnobCase{"vor1_down", vor1_obs_down, {12, 34}, false, MOUSE_LEFTSINGLE, 65662, 0},
        KnobCase{"vor1_up", vor1_obs_up, {0, 0}, true, 0, 65663, 0}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

} // namespace
