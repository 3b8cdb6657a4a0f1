// Turn coordinator: the turn rate held to the aircraft's travel, and the records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/flight/turn_coordinator.h"

namespace {

using orvane::test::FakeHost;

// One row of the clamp table: 1200 must come back as 900, while values from -900 to 900 must come
// back untouched.
struct RateCase {
    double in;  // turn rate, host units
    double out; // the callback's result
};

class TurnRate : public ::testing::TestWithParam<RateCase> {};

// Each row drives the callback once with a fresh host. The expected values are exact because the
// callback either returns its input or replaces it with a limit, so no rounding is involved.
TEST_P(TurnRate, HeldToTheAircraftsTravel) {
    FakeHost host;
    host.set(VAR_TURN_RATE, GetParam().in);
    const double out = turn_aircraft_cb(&turn_aircraft);
    EXPECT_EQ(out, GetParam().out);
    // Needed for the -0.0 row: -0.0 == 0.0 is true, so EXPECT_EQ alone would accept a lost sign.
    EXPECT_EQ(std::signbit(out), std::signbit(GetParam().out));
    // Compared with the returned value rather than the table, so this fails if the callback stores
    // the rate before clamping it.
    EXPECT_EQ(turn_rate, out) << "the static keeps the value returned";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Aircraft, TurnRate,
                         ::testing::Values(RateCase{1200.0, 900.0},
                                           RateCase{-1200.0, -900.0},
                                           RateCase{900.0, 900.0},    // bounds pass unchanged
                                           RateCase{-900.0, -900.0},
                                           RateCase{-450.0, -450.0},
                                           RateCase{600.0, 600.0},    // standard rate, right
                                           RateCase{1e300, 900.0},
                                           RateCase{-0.0, -0.0}));
// clang-format on

TEST(Turn, NotANumberPassesTheClamps) {
    // Comparisons with NaN are false, so neither limit replaces it. The checks use isnan because
    // NaN is not equal even to itself, and EXPECT_EQ would fail.
    FakeHost host;
    host.set(VAR_TURN_RATE, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(turn_aircraft_cb(&turn_aircraft)));
    EXPECT_TRUE(std::isnan(turn_rate));
}

TEST(Turn, ReadsItsPrivateVariableNotTheElements) {
    FakeHost host;
    host.set(VAR_TURN_RATE, 300.0);
    // A copy is altered so that the shared record stays as it was. Its -800 lies inside the limits
    // and would be returned as it is if the callback read the element, so a result of 300 proves
    // the value came from the host.
    ELEMENT_SPRITE copy = turn_aircraft;
    copy.source_var_0.var_value.n = -800.0;
    EXPECT_EQ(turn_aircraft_cb(&copy), 300.0);
    // ASSERT stops the test here if nothing was called, since indexing an empty call list would be
    // undefined.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].service, "lookup_var");
    EXPECT_EQ(host.calls()[0].token, VAR_TURN_RATE);
    EXPECT_EQ(turn_rate_var.id, VAR_TURN_RATE);
}

TEST(TurnRecords, HeaderAndChain) {
    // The gauge is reached through the linkage table, so a record placed in the wrong slot fails
    // on the next line.
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_TURN_COORDINATOR];
    EXPECT_EQ(&gauge, &turn_coordinator_gauge);
    EXPECT_STREQ(gauge.gauge_name, "Turn Coordinator");
    EXPECT_EQ(gauge.gauge_header_version, 800u);
    EXPECT_EQ(gauge.size_x_mm, 250u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    EXPECT_EQ(gauge.mouse_rect, turn_mouse);
    ELEMENT_HEADER* top = gauge.elements_list[0];
    EXPECT_EQ(top, &turn_face.header);
    // The second argument is the depth below the top element. Ball and aircraft are found at 1 and
    // 2, which fixes their order in the chain, and depth 3 must give null.
    EXPECT_EQ(chain_element(top, 1), &turn_ball.header);
    EXPECT_EQ(chain_element(top, 2), &turn_aircraft.header);
    EXPECT_EQ(chain_element(top, 3), nullptr) << "three elements, all lit";
    EXPECT_EQ(turn_face.header.element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(turn_face.header.resource_id, 0x1019u);
    EXPECT_EQ(turn_face.header.failure_systems, nullptr);
    for (UINT32 depth = 0; depth < 3; ++depth) {
        const ELEMENT_HEADER* e = chain_element(top, depth);
        EXPECT_EQ(e->gauge_header, &gauge) << depth;
        // The bright bit is masked out, so the check holds whether or not the backlighting bit is
        // set; the remaining bits must be exactly 0x83.
        EXPECT_EQ(e->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u) << depth;
    }
    // The pointer is checked before its records are read. Comparing addresses below, not contents,
    // means that giving the aircraft an equal but separate list would fail.
    const FAILURE_RECORD* f = turn_ball.header.failure_systems;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(turn_aircraft.header.failure_systems, f) << "ball and aircraft share one list";
    EXPECT_EQ(f[0].key, 20u);
    EXPECT_EQ(f[0].action, 2u);
    EXPECT_EQ(f[1].key, 18u);
    EXPECT_EQ(f[1].action, 2u);
    EXPECT_EQ(f[2].key, 0u);
}

TEST(TurnRecords, BallAndAircraft) {
    const ELEMENT_SLIDER& ball = turn_ball;
    EXPECT_EQ(ball.header.element_type, ELEMENT_TYPE_SLIDER);
    EXPECT_EQ(ball.header.resource_id, 0x1020u);
    EXPECT_EQ(ball.header.position.x, 113);
    EXPECT_EQ(ball.header.position.y, 163);
    EXPECT_EQ(ball.source_var_x.id, VAR_TURN_BALL);
    EXPECT_EQ(ball.scale_x, 0.35);
    EXPECT_EQ(ball.update_x, nullptr);
    EXPECT_EQ(ball.source_var_y.id, 0u);
    EXPECT_EQ(ball.scale_y, 0.0);
    EXPECT_EQ(ball.update_y, nullptr);

    const ELEMENT_SPRITE& aircraft = turn_aircraft;
    EXPECT_EQ(aircraft.header.element_type, ELEMENT_TYPE_SPRITE);
    EXPECT_EQ(aircraft.header.resource_id, 0x1021u);
    EXPECT_EQ(aircraft.header.position.x, 0);
    EXPECT_EQ(aircraft.header.position.y, 0);
    EXPECT_EQ(aircraft.header.ofs.x, 122) << "outside the 166 x 37 texture";
    EXPECT_EQ(aircraft.header.ofs.y, 121);
    EXPECT_EQ(aircraft.header.next_element, nullptr);
    EXPECT_EQ(aircraft.source_var_x.id, 0u);
    EXPECT_EQ(aircraft.scale_x, 0.0);
    EXPECT_EQ(aircraft.source_var_y.id, 0u);
    EXPECT_EQ(aircraft.scale_y, 0.0);
    EXPECT_EQ(aircraft.source_var_0.id, VAR_TURN_RATE);
    EXPECT_EQ(aircraft.scale_0, -0.03);
    EXPECT_EQ(aircraft.update_0, &turn_aircraft_cb);
    EXPECT_EQ(aircraft.texture_scale_x, 1.0f);
    // The f suffix matters: 0.65 has no exact binary form, so 0.65f and the double 0.65 are
    // different values and an exact comparison would tell them apart.
    EXPECT_EQ(aircraft.texture_scale_y, 0.65f);
    // Ties the callback's limit to the record's scale: 900 * -0.03 = -27. Changing either one
    // alters the largest bank that is drawn.
    EXPECT_EQ(900.0 * aircraft.scale_0, -27.0) << "27 degrees either way at the limits";
}

TEST(TurnRecords, MouseListIsTwoHelpAreas) {
    // A flat form of the fields worth comparing, so that the whole list can be written as a table
    // and failures can name the record by its index.
    struct Record {
        UINT32 kind;
        SINT32 x, y, w, h;
        UINT32 help;
    };
    // clang-format off
    const Record expected[] = {
        {MOUSE_RECT_PARENT, 0, 0, 0, 0, 0},
        {MOUSE_RECT_PARENT, 0, 147, 250, 103, 0}, // lower part, the ball
        {MOUSE_RECT_USER, 0, 0, 0, 0, 0x3279},
        {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, 0},
        {MOUSE_RECT_PARENT, 0, 0, 250, 146, 0},   // upper part, the aircraft
        {MOUSE_RECT_USER, 0, 0, 0, 0, 0x3090},
        {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, 0},
        {MOUSE_RECT_EOL, 0, 0, 0, 0, 0},          // no end record for the first parent
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Records are compared by position, so reordering the list fails even if its contents stay
        // the same. The two areas meet without overlapping: the upper box covers y 0 to 145 and
        // the lower one starts at 147.
        const MOUSERECT& m = turn_mouse[i];
        EXPECT_EQ(m.rect_type, expected[i].kind) << i;
        EXPECT_EQ(m.relative_box.x, expected[i].x) << i;
        EXPECT_EQ(m.relative_box.y, expected[i].y) << i;
        EXPECT_EQ(m.relative_box.w, expected[i].w) << i;
        EXPECT_EQ(m.relative_box.h, expected[i].h) << i;
        EXPECT_EQ(m.help_id, expected[i].help) << i;
        EXPECT_EQ(m.routine.function, nullptr) << "nothing to click, record " << i;
        // The cursor is checked just for the parent and user records; for the end records and the
        // list end it is left unchecked.
        if (m.rect_type == MOUSE_RECT_PARENT || m.rect_type == MOUSE_RECT_USER) {
            EXPECT_EQ(m.cursor, CURSOR_NONE) << i;
        }
    }
}

} // namespace
