// Lifecycle forwarding: each gauge's routines pass that gauge's own top element.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

namespace {

using orvane::test::FakeHost;

// A second gauge beside the airspeed indicator, declared the way instruments are.
extern GAUGEHDR fixture_gauge;
// The face names fixture_gauge before that gauge is defined, which the extern declaration above
// makes possible; the header below in turn lists this element, so the two point at each other.
ELEMENT_STATIC_IMAGE fixture_face = {element_header(ELEMENT_TYPE_STATIC_IMAGE, 0x1234, {0, 0},
                                                    {0, 0}, &fixture_gauge, nullptr, nullptr)};
ELEMENT_HEADER* fixture_elements[] = {&fixture_face.header};
MOUSERECT fixture_mouse[] = {mouse_parent({0, 0, 0, 0}, 0), mouse_end_parent(),
                             mouse_end_of_list()};
// The gauge's own address is a template argument, so its routines are instantiated for this gauge
// alone. That is how routines taking no gauge argument can still reach fixture_elements.
GAUGEHDR fixture_gauge = gauge_header<&fixture_gauge>("Fixture", fixture_elements, 150,
                                                      fixture_mouse, apply_backlight<1>);

// Calls all seven routines of `gauge` in header order.
void run_lifecycle(const GAUGEHDR& gauge, UINT32 install_value, UINT32 generate_value) {
    gauge.query_routine();
    gauge.install_routine(install_value);
    gauge.initialize_routine();
    gauge.update_routine();
    gauge.generate_routine(generate_value);
    gauge.draw_routine();
    gauge.kill_routine();
}

// The service names stand in the order run_lifecycle calls the routines, so a change to one order
// needs the same change in the other.
void expect_forwarded(const FakeHost& host, const ELEMENT_HEADER* top, UINT32 install_value,
                      UINT32 generate_value) {
    const char* services[] = {"element_list_query",      "element_list_install",
                              "element_list_initialize", "element_list_update",
                              "element_list_generate",   "element_list_draw",
                              "element_list_kill"};
    // An exact count also rejects extra host calls, and stopping here keeps the indexing below
    // within the log.
    ASSERT_EQ(host.calls().size(), std::size(services));
    for (std::size_t i = 0; i < std::size(services); ++i) {
        EXPECT_EQ(host.calls()[i].service, services[i]);
        EXPECT_EQ(host.calls()[i].element, top) << services[i];
    }
    // Only install and generate take a value; they are the second and fifth calls, hence indexes 1
    // and 4.
    EXPECT_EQ(host.calls()[1].value, install_value);
    EXPECT_EQ(host.calls()[4].value, generate_value);
}

// The name also becomes the test's suffix, so it must keep to characters GoogleTest accepts there.
struct GaugeCase {
    const char* name;
    GAUGEHDR* gauge;
};

// Names a case in test listings, not by its bytes.
void PrintTo(const GaugeCase& c, std::ostream* out) { *out << c.name; }

class Forwarding : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(Forwarding, PassesTheGaugesOwnTopElement) {
    const GAUGEHDR& gauge = *GetParam().gauge;
    // Generate gets the complement of install's value, so the two always differ and a mix-up
    // shows: 0 goes with 0xFFFFFFFF, 0x7FFFFFFF with 0x80000000.
    for (UINT32 value : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        // A new host for each value starts with an empty log, which the fixed call indexes rely
        // on.
        FakeHost host;
        run_lifecycle(gauge, value, ~value);
        expect_forwarded(host, gauge.elements_list[0], value, ~value);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoGauges, Forwarding,
                         ::testing::Values(GaugeCase{"airspeed", &airspeed_gauge},
                                           GaugeCase{"fixture", &fixture_gauge}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// Had two gauges shared one routine, it could forward only one gauge's element, so the addresses
// must differ.
TEST(Forwarding, GaugesNameDifferentRoutines) {
    EXPECT_NE(fixture_gauge.query_routine, airspeed_gauge.query_routine);
    EXPECT_NE(fixture_gauge.install_routine, airspeed_gauge.install_routine);
    EXPECT_NE(fixture_gauge.kill_routine, airspeed_gauge.kill_routine);
}

TEST(Forwarding, NeverCallsThePlotService) {
    FakeHost host;
    run_lifecycle(airspeed_gauge, 0, 0);
    run_lifecycle(fixture_gauge, 0, 0);
    for (const auto& call : host.calls()) EXPECT_NE(call.service, "element_list_plot");
}

} // namespace
