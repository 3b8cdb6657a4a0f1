// Knobs that send key events: each click area the Windows checks' records give an event
// sends exactly that one event, with the knob's value, whatever the click point and flags,
// and returns 0. The knobs are found in every gauge's record, by mouse-list index.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expected_gauges.h"
#include "fake_host.h"
#include "frame/gauge_table.h"

namespace {

using orvane::test::FakeHost;

// One knob: a click area of a gauge whose routine sends an event.
struct Knob {
    UINT32 slot;  // the gauge
    UINT32 index; // its mouse record
};

std::vector<Knob> knobs_of(UINT32 slot) {
    std::vector<Knob> knobs;
    const EXPECTED_GAUGE& gauge = expected_gauge(slot);
    for (UINT32 i = 0; i < gauge.mouse_count; ++i)
        if (gauge.mouse[i].kind == MOUSE_RECT_CHILD && gauge.mouse[i].event != 0)
            knobs.push_back({slot, i});
    return knobs;
}

// How a click reaches the routine.
struct Click {
    const char* what;   // for failure messages
    PIXPOINT point;     // where it lands in the area
    bool no_point;      // the host passes no point at all
    UINT32 mouse_flags; // as the host passes them
};
const Click clicks[] = {
    {"left click", {5, 5}, false, MOUSE_LEFTSINGLE},
    {"left click elsewhere", {40, 80}, false, MOUSE_LEFTSINGLE},
    {"no point, no flags", {0, 0}, true, 0},
    {"every flag", {-1, -1}, false, 0xFFFFFFFFu},
};

class KnobEvents : public ::testing::TestWithParam<UINT32> {};

TEST_P(KnobEvents, EachSendsOneEventWithTheKnobsValue) {
    const EXPECTED_GAUGE& want = expected_gauge(GetParam());
    const GAUGEHDR* gauge = Linkage.gauge_header_ptr[want.slot];
    ASSERT_NE(gauge, nullptr) << want.name;
    for (const Knob& knob : knobs_of(GetParam())) {
        const EXPECTED_MOUSE& record = want.mouse[knob.index];
        const MOUSERECT& rect = gauge->mouse_rect[knob.index];
        ASSERT_EQ(rect.rect_type, MOUSE_RECT_CHILD) << "mouse record " << knob.index;
        ASSERT_NE(rect.routine.function, nullptr) << "mouse record " << knob.index;
        for (const Click& click : clicks) {
            FakeHost host;
            PIXPOINT point = click.point;
            EXPECT_EQ(rect.routine.function(click.no_point ? nullptr : &point, click.mouse_flags),
                      0u);
            ASSERT_EQ(host.calls().size(), 1u)
                << "mouse record " << knob.index << ", " << click.what;
            EXPECT_EQ(host.calls()[0].service, "trigger_key_event");
            EXPECT_EQ(host.calls()[0].token, record.event) << click.what;
            EXPECT_EQ(host.calls()[0].value, record.event_value) << click.what;
        }
    }
}

// The gauges with knobs; the rest have none to click.
std::vector<UINT32> slots_with_knobs() {
    std::vector<UINT32> slots;
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot)
        if (!knobs_of(slot).empty()) slots.push_back(slot);
    return slots;
}

INSTANTIATE_TEST_SUITE_P(Knobs, KnobEvents, ::testing::ValuesIn(slots_with_knobs()),
                         [](const auto& test_info) {
                             return orvane::test::gauge_test_name(test_info.param);
                         });

} // namespace
